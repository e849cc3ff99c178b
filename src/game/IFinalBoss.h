#pragma once

namespace engine {
class GameObject;
}

namespace hamfall {

/// The final boss as the spawner runs the final battle with it: the spawner finds the object
/// (tagged "finalboss") and commands it through here. Installed by the application; the
/// fallback does nothing and answers that the boss is not beaten, as for an object that is no
/// final boss.
class IFinalBoss {
public:
    struct Fallback;
    virtual ~IFinalBoss() = default;

    /// The battle's time is up: the boss flees.
    virtual void FinalEscape(engine::GameObject& king) = 0;
    /// The wave of formations is cleared: the boss comes back into the battle.
    virtual void RestartBoss(engine::GameObject& king) = 0;
    /// Whether the boss has been beaten.
    virtual bool IsFinalBossDefeated(const engine::GameObject& king) const = 0;
};

struct IFinalBoss::Fallback final : IFinalBoss {
    void FinalEscape(engine::GameObject&) override {}
    void RestartBoss(engine::GameObject&) override {}
    bool IsFinalBossDefeated(const engine::GameObject&) const override { return false; }
};

}  // namespace hamfall
