/*
 * Passes formations and carriers to functions of BaseComplex and Addons, turning the references
 * into the pointers they take.
 */
#include "app/SpawnedUnitsService.h"

#include "combat/Addons.h"
#include "combat/BaseComplex.h"

namespace hamfall {

int SpawnedUnitsService::GetComplexHP(engine::GameObject& formation) { return BaseComplex::ComplexHPOf(&formation); }

void SpawnedUnitsService::SetupAddon(engine::GameObject& carrier, bool magic, float x) {
    Addons::SetUpCarrier(&carrier, magic, x);
}

}  // namespace hamfall
