#pragma once

#include "combat/BigBoss.h"

namespace hamfall {

/// The four-balloon ship strung as BigBoss, with a two-row pyramid standing higher in a bigger
/// hull. It takes its essentials before joining and says in the log that it has come.
class BigBoss4Ball : public BigBoss {
public:
    int PyramidRows() const override { return 2; }
    engine::Vector2 PyramidOrigin() const override { return {85, 105}; }

protected:
    bool EssentialsFirst() const override { return true; }
    void JoinStrings() override;
};

}  // namespace hamfall
