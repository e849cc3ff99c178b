/*
 * Sets up a small ship with one pig in a single pass: strings first, then the passenger, then the
 * pairs of parts that must not collide. Nothing here watches the height or ends the unit.
 */
#include "combat/Boss.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace hamfall {

void Boss::SetUpParts() {
    Join(jBalloon1, jShip1);
    Join(jBalloon2, jShip2);
    Join(jBalloon3, jShip3);
    Join(jBalloon4, jShip4);
    // Without a ship only the pig is left out; the strings are already joined and the ignored
    // pairs below are still set.
    if (engine::GameObject* ship = Ship.Get()) {
        const engine::Vector3 at = ship->GetTransform().Position();
        CreatePassenger(at.x, at.y + kPigHeight);
    } else {
        engine::Log::Warning("Boss " + GetGameObject().Name() + " has no ship; no pig aboard");
    }
    Ignore(jBalloon1, Balloon1);
    Ignore(jBalloon2, Balloon2);
    Ignore(jBalloon3, Balloon3);
    Ignore(jBalloon4, Balloon4);
    Ignore(jShip1, Ship);
    Ignore(jShip2, Ship);
    Ignore(jShip3, Ship);
    Ignore(jShip4, Ship);
    // Neighbouring points on the same side of the hull also ignore each other; points on opposite
    // sides are not paired.
    Ignore(jShip1, jShip2);
    Ignore(jShip3, jShip4);
}

void Boss::ReportFields(engine::Fields& f) const {
    BaseComplex::ReportFields(f);
    f("Balloon1", Balloon1)("Balloon2", Balloon2)("Balloon3", Balloon3)("Balloon4", Balloon4)("Ship", Ship)(
        "jBalloon1", jBalloon1)("jBalloon2", jBalloon2)("jBalloon3", jBalloon3)("jBalloon4", jBalloon4)(
        "jShip1", jShip1)("jShip2", jShip2)("jShip3", jShip3)("jShip4", jShip4);
}

}  // namespace hamfall
