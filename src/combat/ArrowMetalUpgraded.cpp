/*
 * Turns one tap in flight into a ring of child arrows: Update polls for the tap, and SpawnChildren
 * launches the copies and ties them to this arrow, whose inherited counting then waits for them.
 */
#include "combat/ArrowMetalUpgraded.h"

#include "combat/ArrowWithBomb.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "game/GameAudioManager.h"

#include <cmath>

namespace hamfall {

void ArrowMetalUpgraded::Start() {
    Arrow::Start();
    isTapped = false;
}

void ArrowMetalUpgraded::Update() {
    if (!isTapped && isActive && ArrowTapped(true)) SpawnChildren();
}

void ArrowMetalUpgraded::SpawnChildren() {
    isTapped = true;
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound("ARROW_SHURIKEN", false);
    if (!childTemplate) {
        engine::Log::Warning("ArrowMetalUpgraded: no shuriken template; the arrow flies on alone");
        return;
    }
    const engine::Vector3 at = GetTransform().Position();
    for (int i = 0; i < kChildren; ++i) {
        engine::GameObject* copy = engine::Instantiate(childTemplate, at, engine::Vector3::Zero());
        Arrow* child = copy ? copy->GetComponent<Arrow>() : nullptr;
        if (!child) continue;
        // Angles run counter-clockwise from the right: i = 3 gives 90 degrees, straight up. A
        // template speed of 1500 would come out between 1000 and 1500.
        const float angle = static_cast<float>(i) * kChildStep * engine::Mathf::Deg2Rad;
        const float speed = child->ArrowSpeed - engine::Random::Value() * kSpeedSpread;
        if (engine::Rigidbody* body = copy->GetComponent<engine::Rigidbody>()) {
            body->SetVelocity(engine::Vector3{std::cos(angle), std::sin(angle), 0} * speed);
            body->SetAngularVelocity({0, 0, engine::Random::Value() * kMaxSpin});
        }
        // Tied only once the copy is known to carry an Arrow; counting a failed copy would leave
        // this arrow waiting for a report that never comes.
        child->SetParent(*this);
    }
}

void ArrowMetalUpgraded::ReportFields(engine::Fields& f) const {
    Arrow::ReportFields(f);
    f("childTemplate", childTemplate ? childTemplate->Path() : std::string())("isTapped", isTapped);
}

}  // namespace hamfall
