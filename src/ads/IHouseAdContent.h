#pragma once

#include <string>
#include <vector>

namespace Orvane::AdManagement {

/// One sprite of a card's picture, fitted into a box of the picture's frame (centre x, y and
/// size w × h in card units, its shape kept), turned by `angle` degrees.
struct HouseAdPictureLayer {
    std::string collection;
    std::string sprite;
    float x = 0, y = 0;
    float w = 300, h = 300;
    float angle = 0;
};

/// A goal the card shows with its progress bar ("3 / 10").
struct HouseAdGoal {
    std::string name;
    int current = 0;
    int target = 1;
};

/// One house ad's contents: a heading, a few short lines, a picture made of the game's own
/// sprites (drawn back to front) and, for goals still open, up to three of them with progress.
struct HouseAdText {
    std::string heading;
    std::vector<std::string> lines;
    std::vector<HouseAdPictureLayer> picture = {};
    std::vector<HouseAdGoal> goals = {};
};

/// What the house ads tell the player: tips, features of the game, the achievements still to
/// reach, and what a rewarded video pays. The game installs its own at start-up; the fallback
/// has one card about the game and names no reward.
class IHouseAdContent {
public:
    struct Fallback;
    virtual ~IHouseAdContent() = default;
    /// The cards to choose from; the ads take them in turn.
    virtual std::vector<HouseAdText> Cards() const = 0;
    /// The coins a watched rewarded video pays (0: the card names no amount).
    virtual int RewardedCoins() const { return 0; }
};

struct IHouseAdContent::Fallback final : IHouseAdContent {
    std::vector<HouseAdText> Cards() const override {
        return {{"HAMFALL",
                 {"Pop the balloons,", "keep your treasures!"},
                 {{"combat", "balloon_red", 0, 110, 240, 260}, {"pigs", "pig_idle_1", 0, -120, 220, 200}}}};
    }
};

}  // namespace Orvane::AdManagement
