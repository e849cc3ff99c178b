/*
 * Supplies the tables for a four-balloon ship, which the set-up and start steps of BigBoss2Ball
 * read through virtual calls. BigBalloons and BalloonJoints must list their entries in the same
 * order, because Start pairs them by index.
 */
#include "combat/BigBoss.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"

namespace hamfall {

void BigBoss::JoinStrings() {
    Join(jBigBalloon1, jPole1);
    Join(jBigBalloon2, jPole2);
    Join(jBigBalloon3, jShip1);
    Join(jBigBalloon4, jShip2);
}

std::vector<const Part*> BigBoss::BigBalloons() const {
    return {&BigBalloon1, &BigBalloon2, &BigBalloon3, &BigBalloon4};
}

std::vector<const Part*> BigBoss::BalloonJoints() const {
    return {&jBigBalloon1, &jBigBalloon2, &jBigBalloon3, &jBigBalloon4};
}

std::vector<const Part*> BigBoss::ShipPoints() const { return {&jPole1, &jPole2, &jShip1, &jShip2}; }

std::vector<const Part*> BigBoss::ShieldedBalloons() const { return {&BigBalloon2, &BigBalloon4}; }

// Built from the virtual getters, so a subclass that lengthens those lists gets a longer result
// without overriding this. Here it gives 4 + 4 + 4 = 12 parts.
std::vector<const Part*> BigBoss::HullIgnores() const {
    std::vector<const Part*> parts = ShipPoints();
    for (const Part* p : BigBalloons()) parts.push_back(p);
    for (const Part* p : BalloonJoints()) parts.push_back(p);
    return parts;
}

// Goes straight to BaseComplex, since BigBoss2Ball would report the shared parts and the escape
// flag a second time.
void BigBoss::ReportFields(engine::Fields& f) const {
    BaseComplex::ReportFields(f);
    f("BigBalloon1", BigBalloon1)("BigBalloon2", BigBalloon2)("BigBalloon3", BigBalloon3)("BigBalloon4", BigBalloon4)(
        "Ship", Ship)("jBigBalloon1", jBigBalloon1)("jBigBalloon2", jBigBalloon2)("jBigBalloon3", jBigBalloon3)(
        "jBigBalloon4", jBigBalloon4)("jPole1", jPole1)("jPole2", jPole2)("jShip1", jShip1)("jShip2", jShip2)("escaped",
                                                                                                              escaped);
}

}  // namespace hamfall
