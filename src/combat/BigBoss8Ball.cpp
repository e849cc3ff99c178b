/*
 * Rigs an eight-balloon ship in which six strings meet at two knots before reaching the poles,
 * while the last two balloons hold the hull directly. The lists it returns drive the start step
 * inherited from BigBoss2Ball, which matches balloons and joints by position.
 */
#include "combat/BigBoss8Ball.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"

namespace hamfall {

// The load of three balloons passes through each knot, so the two knot-to-pole strings carry the
// clusters; without them those six balloons would not hold the ship.
void BigBoss8Ball::JoinStrings() {
    Join(jBigBalloon1, jClusterLeft);
    Join(jBigBalloon2, jClusterLeft);
    Join(jBigBalloon3, jClusterLeft);
    Join(jBigBalloon4, jClusterRight);
    Join(jBigBalloon5, jClusterRight);
    Join(jBigBalloon6, jClusterRight);
    Join(jClusterLeft, jPole1);
    Join(jClusterRight, jPole2);
    Join(jBigBalloon7, jShip1);
    Join(jBigBalloon8, jShip2);
}

std::vector<const Part*> BigBoss8Ball::BigBalloons() const {
    return {&BigBalloon1, &BigBalloon2, &BigBalloon3, &BigBalloon4,
            &BigBalloon5, &BigBalloon6, &BigBalloon7, &BigBalloon8};
}

std::vector<const Part*> BigBoss8Ball::BalloonJoints() const {
    return {&jBigBalloon1, &jBigBalloon2, &jBigBalloon3, &jBigBalloon4,
            &jBigBalloon5, &jBigBalloon6, &jBigBalloon7, &jBigBalloon8};
}

std::vector<const Part*> BigBoss8Ball::ShieldedBalloons() const {
    return {&BigBalloon4, &BigBalloon5, &BigBalloon6, &BigBalloon8};
}

// Gives 4 + 8 + 6 = 18 parts. The knots are not among them, nor are joints seven and eight, so
// those still touch the hull.
std::vector<const Part*> BigBoss8Ball::HullIgnores() const {
    std::vector<const Part*> parts = ShipPoints();
    for (const Part* p : BigBalloons()) parts.push_back(p);
    for (const Part* p : {&jBigBalloon1, &jBigBalloon2, &jBigBalloon3, &jBigBalloon4, &jBigBalloon5, &jBigBalloon6})
        parts.push_back(p);
    return parts;
}

// Names the inherited parts itself and calls only BaseComplex, so that none is reported twice.
void BigBoss8Ball::ReportFields(engine::Fields& f) const {
    BaseComplex::ReportFields(f);
    f("BigBalloon1", BigBalloon1)("BigBalloon2", BigBalloon2)("BigBalloon3", BigBalloon3)("BigBalloon4", BigBalloon4)(
        "BigBalloon5", BigBalloon5)("BigBalloon6", BigBalloon6)("BigBalloon7", BigBalloon7)("BigBalloon8", BigBalloon8)(
        "Ship", Ship)("jBigBalloon1", jBigBalloon1)("jBigBalloon2", jBigBalloon2)("jBigBalloon3", jBigBalloon3)(
        "jBigBalloon4", jBigBalloon4)("jBigBalloon5", jBigBalloon5)("jBigBalloon6", jBigBalloon6)(
        "jBigBalloon7", jBigBalloon7)("jBigBalloon8", jBigBalloon8)("jClusterLeft", jClusterLeft)(
        "jClusterRight", jClusterRight)("jPole1", jPole1)("jPole2", jPole2)("jShip1", jShip1)("jShip2", jShip2)(
        "escaped", escaped);
}

}  // namespace hamfall
