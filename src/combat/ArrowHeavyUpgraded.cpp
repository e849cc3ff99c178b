#include "combat/ArrowHeavyUpgraded.h"

#include "combat/ArrowWithBomb.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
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
    // The load's trigger is deep enough to reach the gun's touch area, which is out of the
    // simulation: the load falls through it.
    load->GetTransform().SetPosition({at.x, at.y, kDropZ});
}

void ArrowHeavyUpgraded::ReportFields(engine::Fields& f) const {
    Arrow::ReportFields(f);
    f("childTemplate", childTemplate ? childTemplate->Path() : std::string())("isTapped", isTapped);
}

}  // namespace hamfall
