#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <array>

namespace engine {
class Sprite;
}

namespace hamfall {

/// The row of the player's eight treasures on the game screen: a stolen treasure leaves the row,
/// in order of loss. The game manager refreshes it (and flashes the treasure just lost) through
/// ITreasureDisplay while the display lives.
class LostTreasureDisplay : public engine::Component {
public:
    static constexpr int kTreasures = 8;

    /// One sprite per treasure, in order of loss (a setting).
    std::array<engine::Handle<engine::Sprite>, kTreasures> treasures;

    static LostTreasureDisplay* GetInstance() { return Instance.Get(); }

    /// Treasure i is hidden once i treasures or more are stolen, shown otherwise.
    void UpdateDisplay();
    /// The sprite of treasure `index`; nullptr out of range.
    engine::Sprite* GetTargetTreasureSprite(int index) const;
    /// The display's position.
    engine::Vector3 GetPos() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;

private:
    static engine::Handle<LostTreasureDisplay> Instance;
};

}  // namespace hamfall
