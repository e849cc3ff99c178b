#pragma once

#include <array>
#include <string>
#include <vector>

namespace engine {
class Fields;
}

namespace hamfall {

class GameManager;

/// What the autoplayer counts as it plays: per day the gun's dry spells, the kinds that ran out,
/// the dragon's flies and sweeps, where second taps went off, what it bought and how the day
/// ended; over the whole run the shots per kind. Every day played (a day lost and played again
/// counts twice) is kept as a record for the state dump, the last one still running.
class DayStatistics {
public:
    /// Something bought in the shop.
    struct Purchase {
        std::string what;  // "pack", "upgrade", "treasure" or "flies"
        std::string button;
        int price = 0;
        /// Coins before the purchase.
        int coins = 0;
        void ReportFields(engine::Fields& f) const;
    };
    /// One day as played: the shop visits before it and how it ended.
    struct Day {
        /// The day's number from 1 (the day being played until it ends).
        int day = 0;
        bool ended = false;
        bool won = false;
        int score = 0;
        /// Arrows per kind left at the end (-1: a kind not met yet).
        std::array<int, 5> arrows{};
        int treasuresStolen = 0;
        /// Coins at the end.
        int coins = 0;
        /// Whole seconds the gun waited with no arrow at all.
        int drySeconds = 0;
        /// The kinds that ran out while the day was on, by name.
        std::vector<std::string> ranOut;
        int fliesEaten = 0;
        int sweeps = 0;
        int burstsNear = 0;
        int burstsFar = 0;
        std::vector<Purchase> buys;
        /// Shop visits left without the arrows a day wants.
        int shortVisits = 0;
        void ReportFields(engine::Fields& f) const;
    };

    /// Over the whole run: shots, and arrows fired per kind (the most used kind is upgraded first).
    int shots = 0;
    std::array<int, 5> firedPerKind{};
    /// This day: seconds the gun waited with no arrow at all, kinds that ran out, flies eaten,
    /// sweeps fired, and second taps (or fuses) that went off near balloons worth it or far
    /// from them.
    float drySeconds = 0;
    std::array<bool, 5> ranOut{};
    int fliesEaten = 0;
    int sweeps = 0;
    int burstsNear = 0;
    int burstsFar = 0;

    DayStatistics();

    /// Keeps the day's ending, once per day; true when a day begins (or begins again) and the
    /// day's counts start afresh.
    bool WatchTheEnding();
    /// The dragon's meter tells the flies it ate and the sweeps it fired.
    void WatchTheDragon();
    /// While the day is on: the kinds at none, and `seconds` more with no arrow at all.
    void WatchTheArrows(const GameManager& gm, float seconds);
    void CountShot(int kind);
    void CountBurst(bool near);
    void CountPurchase(const char* what, const std::string& button, int price, int coins);
    void CountShortVisit(int coins);

    const std::vector<Day>& Days() const { return days; }
    void ReportFields(engine::Fields& f) const;

private:
    /// The day whose ending was kept, -1 for none.
    int endingLogged = -1;
    /// The dragon's meter at the last look (-1: not seen).
    int lastMeter = -1;
    std::vector<Day> days;
};

}  // namespace hamfall
