#pragma once

#include "app/autoplay/AutoPlayPolicy.h"

#include <array>
#include <map>
#include <string>

namespace engine {
class GameObject;
}

namespace hamfall {

class Carelessness;
class DayStatistics;
class Gestures;

/// Drives everything around the day by taps: leaves the intro and the winner scene, starts or
/// continues a game from the menu, answers the panels and questions, and buys in the shop what
/// the policy (or a careless eye) picks.
class MenuDriver {
public:
    /// In the shop: arrows per kind a day wants at hand, and coins never spent.
    std::array<int, 5> shopWants{60, 15, 12, 12, 10};
    int coinReserve = 1000;
    /// A kind is worth its upgrade once this many of it have been fired.
    int upgradeAfterShots = 30;
    /// Stolen treasures from which one is bought back when the coins allow.
    int buyBackFrom = 3;

    MenuDriver(Gestures& gestures, Carelessness& careless, DayStatistics& stats);

    /// Answers the question or panel on top; true while one is up (or the game is between
    /// days). A purchase puts `nextThink` off until its counts have landed.
    bool HandlePanels(float& nextThink);
    /// Taps through the intro, the winner scene and the menu; true in any of them.
    bool HandleMenus();

private:
    /// Buys one thing (see ChoosePurchase, and EyeCatcher when careless); false when nothing
    /// is worth it.
    bool HandleShop(float& nextThink);
    /// Whether `o` is where it was at the last look (panels slide and questions rise first).
    bool Settled(const engine::GameObject& o);

    Gestures& gestures;
    Carelessness& careless;
    DayStatistics& stats;
    std::map<std::string, engine::Vector3> seenAt;
    /// Packs bought in the shop that is open now.
    int packsBought = 0;
    /// Impulse buys left in the shop that is open now (careless), -1 before they are drawn.
    int impulsesLeft = -1;
    /// The shop open now was left without the arrows a day wants (counted once).
    bool leftShort = false;
    /// An upgrade was tapped: its question is answered yes.
    bool upgradeAsked = false;
    // The platform's rewards on show have been read (a pause before the first claim).
    bool rewardsRead = false;
};

}  // namespace hamfall
