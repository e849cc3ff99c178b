#pragma once

namespace engine {
class GameObject;
}

namespace hamfall {

/// What the spawner needs from the objects it sends, which the combat layer builds: the hit
/// points of a formation just made, and the set-up of a pickup carrier just made. Installed by
/// the application; the fallback counts no hit points and leaves a carrier as it is.
class ISpawnedUnits {
public:
    struct Fallback;
    virtual ~ISpawnedUnits() = default;

    /// The total balloon hit points of a formation (0 for an object that is none).
    virtual int GetComplexHP(engine::GameObject& formation) = 0;
    /// Sets a pickup carrier up as a magic or an arrow pickup rising at `x`.
    virtual void SetupAddon(engine::GameObject& carrier, bool magic, float x) = 0;
};

struct ISpawnedUnits::Fallback final : ISpawnedUnits {
    int GetComplexHP(engine::GameObject&) override { return 0; }
    void SetupAddon(engine::GameObject&, bool, float) override {}
};

}  // namespace hamfall
