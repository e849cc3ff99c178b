/*
 * Rigs a six-balloon ship with two strings on each pole and one on each hull point, and gives the
 * matching lists to the inherited start step. HullIgnores stays as BigBoss wrote it but calls the
 * getters here, so the hull lets 4 + 6 + 6 = 16 parts through.
 */
#include "combat/BigBoss6Ball.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"

namespace hamfall {

void BigBoss6Ball::JoinStrings() {
    Join(jBigBalloon1, jPole1);
    Join(jBigBalloon2, jPole1);
    Join(jBigBalloon3, jPole2);
    Join(jBigBalloon4, jPole2);
    Join(jBigBalloon5, jShip1);
    Join(jBigBalloon6, jShip2);
}

std::vector<const Part*> BigBoss6Ball::BigBalloons() const {
    return {&BigBalloon1, &BigBalloon2, &BigBalloon3, &BigBalloon4, &BigBalloon5, &BigBalloon6};
}

std::vector<const Part*> BigBoss6Ball::BalloonJoints() const {
    return {&jBigBalloon1, &jBigBalloon2, &jBigBalloon3, &jBigBalloon4, &jBigBalloon5, &jBigBalloon6};
}

std::vector<const Part*> BigBoss6Ball::ShieldedBalloons() const { return {&BigBalloon3, &BigBalloon4, &BigBalloon6}; }

// Skips the BigBoss report, which would repeat the shared parts; a new part must therefore be
// added to this list by hand.
void BigBoss6Ball::ReportFields(engine::Fields& f) const {
    BaseComplex::ReportFields(f);
    f("BigBalloon1", BigBalloon1)("BigBalloon2", BigBalloon2)("BigBalloon3", BigBalloon3)("BigBalloon4", BigBalloon4)(
        "BigBalloon5", BigBalloon5)("BigBalloon6", BigBalloon6)("Ship", Ship)("jBigBalloon1", jBigBalloon1)(
        "jBigBalloon2", jBigBalloon2)("jBigBalloon3", jBigBalloon3)("jBigBalloon4", jBigBalloon4)(
        "jBigBalloon5", jBigBalloon5)("jBigBalloon6", jBigBalloon6)("jPole1", jPole1)("jPole2", jPole2)(
        "jShip1", jShip1)("jShip2", jShip2)("escaped", escaped);
}

}  // namespace hamfall
