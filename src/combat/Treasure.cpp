/*
 * Compares the treasure's height with a fixed limit every fixed step and reports a theft to the
 * game manager, while Deactivate suspends the check for a time.
 */
#include "combat/Treasure.h"
#include "util/View.h"

#include "combat/Balloon.h"
#include "combat/CombatTags.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/GameManager.h"

#include <vector>

namespace hamfall {

void Treasure::Awake() {
    // Taken once, so a later change of the view does not move the limit.
    escapeHeight = View::TopEdge() + kEscapeMargin;
    isActive = true;
}

void Treasure::FixedUpdate() {
    // Dropped at 10 s, it counts again on the first step after 11 s, and that same step already
    // checks the height.
    if (!isActive && engine::Time::FixedTime() > reactivationTime) isActive = true;
    if (!isActive || GetTransform().Position().y <= static_cast<float>(escapeHeight)) return;
    engine::GameObject& self = GetGameObject();
    // Counted once: the object goes at the end of the frame, and with it this component.
    if (self.IsDestroyed()) return;
    if (GameManager* gm = GameManager::GetInstance()) gm->OneTreasureStolen();
    engine::Destroy(&self);
}

void Treasure::OnDestroy() {
    std::vector<engine::Transform*> effects;
    // Gathered first, detached afterwards, so that SetParent does not disturb the walk over the
    // children.
    for (engine::Transform* child : GetTransform().Children())
        if (child->GetGameObject().CompareTag(tags::kParticle)) effects.push_back(child);
    for (engine::Transform* child : effects) child->SetParent(nullptr);
}

void Treasure::Deactivate() {
    isActive = false;
    reactivationTime = engine::Time::FixedTime() + kGrace;
}

void Treasure::ReportFields(engine::Fields& f) const {
    f("escapeHeight", escapeHeight)("isActive", isActive)("reactivationTime", reactivationTime);
}

}  // namespace hamfall
