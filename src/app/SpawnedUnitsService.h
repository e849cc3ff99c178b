#pragma once

#include "game/ISpawnedUnits.h"

namespace hamfall {

/// The spawner's formations and pickup carriers: forwards to the combat objects on them.
class SpawnedUnitsService final : public ISpawnedUnits {
public:
    int GetComplexHP(engine::GameObject& formation) override;
    void SetupAddon(engine::GameObject& carrier, bool magic, float x) override;
};

}  // namespace hamfall
