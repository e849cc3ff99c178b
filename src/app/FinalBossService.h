#pragma once

#include "game/IFinalBoss.h"

namespace hamfall {

/// The final boss for the spawner: forwards to the FinalBoss on the object it is handed,
/// answering as the fallback for an object without one.
class FinalBossService final : public IFinalBoss {
public:
    void FinalEscape(engine::GameObject& king) override;
    void RestartBoss(engine::GameObject& king) override;
    bool IsFinalBossDefeated(const engine::GameObject& king) const override;
};

}  // namespace hamfall
