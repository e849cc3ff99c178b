#pragma once

#include <string>
#include <vector>

namespace Orvane::AdManagement {

/// One house ad's words: a heading and a few short lines.
struct HouseAdText {
    std::string heading;
    std::vector<std::string> lines;
};

/// What the house ads tell the player: tips, features of the game, the achievements still to
/// reach. The game installs its own at start-up; the fallback has one card about the game.
class IHouseAdContent {
public:
    struct Fallback;
    virtual ~IHouseAdContent() = default;
    /// The cards to choose from; the ads take them in turn.
    virtual std::vector<HouseAdText> Cards() const = 0;
};

struct IHouseAdContent::Fallback final : IHouseAdContent {
    std::vector<HouseAdText> Cards() const override {
        return {{"HAMFALL", {"Pop the balloons,", "keep your treasures!"}}};
    }
};

}  // namespace Orvane::AdManagement
