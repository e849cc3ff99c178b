#pragma once

namespace engine {
class GameObject;
class Sprite;
}  // namespace engine

namespace hamfall {

/// The lost-treasure display (one sprite per treasure, the stolen ones hidden) as the lower
/// layers use it. Installed by the application; without a display nothing shows.
class ITreasureDisplay {
public:
    struct Fallback;
    virtual ~ITreasureDisplay() = default;

    /// Refreshes the display from the stolen count; the display's object, nullptr when there is
    /// no display. Use the object at once, don't keep it.
    virtual engine::GameObject* UpdateDisplay() = 0;
    /// The display's treasure sprite by number; nullptr when out of range or without a display.
    virtual engine::Sprite* GetTargetTreasureSprite(int index) = 0;
};

struct ITreasureDisplay::Fallback final : ITreasureDisplay {
    engine::GameObject* UpdateDisplay() override { return nullptr; }
    engine::Sprite* GetTargetTreasureSprite(int) override { return nullptr; }
};

}  // namespace hamfall
