/*
 * Lists the four member parts the hull ignores, and reports base fields, ship parts and escape
 * state in turn.
 */
#include "combat/TwoBalloons.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"

namespace hamfall {

std::vector<const Part*> TwoBalloons::HullIgnores() const { return {&jPole1, &jPole2, &BigBalloon1, &BigBalloon2}; }

void TwoBalloons::ReportFields(engine::Fields& f) const {
    BaseComplex::ReportFields(f);
    ReportShipParts(f);
    f("escaped", escaped);
}

}  // namespace hamfall
