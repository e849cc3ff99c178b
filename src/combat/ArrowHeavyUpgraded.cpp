#include "combat/ArrowHeavyUpgraded.h"

#include "combat/ArrowWithBomb.h"
#include "combat/GunHandler.h"
#include "engine/Collider.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Resources.h"

namespace hamfall {

void ArrowHeavyUpgraded::Start() {
    Arrow::Start();
    isTapped = false;
}

void ArrowHeavyUpgraded::Update() {
    if (!isTapped && isActive && ArrowTapped(false)) SpawnChildren();
}

void ArrowHeavyUpgraded::SpawnChildren() {
    isTapped = true;
    engine::Log::Info("ARROW TAPPED");
    if (!childTemplate) {
        engine::Log::Warning("ArrowHeavyUpgraded: no template for the dropped load; nothing drops");
        return;
    }
    const engine::Vector3 at = GetTransform().Position();
    engine::GameObject* load = engine::Instantiate(childTemplate, at, engine::Vector3::Zero());
    if (!load) return;
    load->GetTransform().SetPosition({at.x, at.y, kDropZ});
    // The load's trigger is deep enough to reach the gun's touch area, which is no target: met,
    // the load would weld into it and hang over the gun for good.
    if (engine::Collider* gunArea = GunHandler::TouchArea())
        for (engine::Collider* c : load->GetComponentsInChildren<engine::Collider>())
            engine::Physics::IgnoreCollision(*c, *gunArea);
}

void ArrowHeavyUpgraded::ReportFields(engine::Fields& f) const {
    Arrow::ReportFields(f);
    f("childTemplate", childTemplate ? childTemplate->Path() : std::string())("isTapped", isTapped);
}

}  // namespace hamfall
