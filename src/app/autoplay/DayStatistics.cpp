/*
 * Keeps the autoplayer's tallies and turns them into one record per day played. The Watch methods
 * compare the game's present state with what they saw at the last look, while the Count methods
 * are told of single events. Day counts gather in the members and are copied into the last entry
 * of `days` when WatchTheEnding sees the day end; purchases and short shop visits go into that
 * entry directly. A new entry is then appended, so shopping done after an ending belongs to the
 * next day.
 */
#include "app/autoplay/DayStatistics.h"

#include "app/autoplay/Gestures.h"
#include "combat/Fluffy.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "game/ArrowTypes.h"
#include "game/GameManager.h"
#include "game/PlayState.h"
#include "game/Spawn.h"

#include <algorithm>
#include <cmath>

namespace hamfall {

namespace {

// Indexed by arrow kind, so the order must match that of the ammunition and `ranOut` arrays.
constexpr std::array<const char*, kArrowKinds> kKinds{"normal", "multi", "fire", "metal", "heavy"};

}  // namespace

void DayStatistics::Purchase::ReportFields(engine::Fields& f) const {
    f("what", what)("button", button)("price", price)("coins", coins);
}

void DayStatistics::Day::ReportFields(engine::Fields& f) const {
    f("day", day)("ended", ended)("won", won)("score", score)("arrows", arrows)("treasuresStolen", treasuresStolen)(
        "coins", coins)("drySeconds", drySeconds)("ranOut", ranOut)("fliesEaten", fliesEaten)("sweeps", sweeps)(
        "burstsNear", burstsNear)("burstsFar", burstsFar)("buys", buys)("shortVisits", shortVisits);
}

// Starts with one record, because the other methods use `days.back()` without checking for an
// empty list.
DayStatistics::DayStatistics() : days(1) {}

bool DayStatistics::WatchTheEnding() {
    const Spawn* spawn = Spawn::GetInstance();
    const GameManager* gm = GameManager::GetInstance();
    // The final battle won leads straight to the winner scene.
    const bool winner = engine::SceneManager::ActiveSceneName() == "_winner";
    if ((!spawn && !winner) || !gm) return false;
    const PlayState s = winner ? PlayState::NEXTDAY : spawn->currentPlayState;
    const bool ended = s == PlayState::NEXTDAY || s == PlayState::GAMEOVER || s == PlayState::INGAMEPANEL;
    if (!ended) {
        // The game counts days from 0: a count of 4 is day 5 here.
        days.back().day = gm->GetDayCount() + 1;
        // Only a day that follows a kept ending starts afresh; coming back to PLAYING in mid-day
        // leaves the counts alone. Clearing `endingLogged` also lets a lost day, replayed under
        // the same day count, be recorded again.
        if (s == PlayState::PLAYING && endingLogged != -1) {
            // A day begins (or begins again): its own count of dry spells.
            endingLogged = -1;
            drySeconds = 0;
            ranOut = {};
            fliesEaten = sweeps = burstsNear = burstsFar = 0;
            lastMeter = -1;
            return true;
        }
        return false;
    }
    // The ended state lasts over many looks; only the first one makes a record.
    if (endingLogged == gm->GetDayCount()) return false;
    endingLogged = gm->GetDayCount();
    // An in-game panel counts as a loss only with `isGameOver` set. In the winner scene there may
    // be no Spawn, hence the null test.
    const bool lost = s == PlayState::GAMEOVER || (s == PlayState::INGAMEPANEL && spawn && spawn->isGameOver);
    Day& day = days.back();
    day.day = gm->GetDayCount() + 1;
    day.ended = true;
    day.won = !lost;
    day.score = gm->GetDailyScore();
    day.arrows = gm->GetAmmunition();
    day.treasuresStolen = gm->GetDailyLostTreasures();
    day.coins = gm->GetCoins();
    // Rounded only here, so that short frames still add up: 2.6 seconds are kept as 3.
    day.drySeconds = static_cast<int>(std::lround(drySeconds));
    for (int k = 0; k < kArrowKinds; ++k)
        if (ranOut[static_cast<std::size_t>(k)]) day.ranOut.emplace_back(kKinds[static_cast<std::size_t>(k)]);
    day.fliesEaten = fliesEaten;
    day.sweeps = sweeps;
    day.burstsNear = burstsNear;
    day.burstsFar = burstsFar;
    // For a person reading the log; the figures themselves are in the state dump.
    engine::Log::Info(engine::Format("Autoplay: day {0} {1}: score {2}, treasures stolen {3}, coins {4}", day.day,
                                     day.won ? "won" : "lost", day.score, day.treasuresStolen, day.coins));
    // The next day's record; `day` refers into the list, so this comes last.
    days.emplace_back();
    return false;
}

void DayStatistics::WatchTheDragon() {
    const Fluffy* dragon = Fluffy::GetInstance();
    const int meter = dragon && Gestures::FindActive("Cheerleader") ? dragon->GetFlies() : -1;
    if (meter >= 0 && lastMeter >= 0) {
        // A rise is flies eaten: from 3 to 5 adds 2. The first look of a day only sets the
        // starting value.
        if (meter > lastMeter) fliesEaten += meter - lastMeter;
        if (meter <= lastMeter - Fluffy::totalFliesToFire) {
            ++sweeps;
            fliesEaten += std::max(meter - (lastMeter - Fluffy::totalFliesToFire), 0);
        }
    }
    // While the dragon is out of sight the old reading stays, and the next one seen is compared
    // with it.
    if (meter >= 0) lastMeter = meter;
}

void DayStatistics::WatchTheArrows(const GameManager& gm, float seconds) {
    // A kind not met yet stands at -1, so it doesn't count as run out.
    for (int k = 0; k < kArrowKinds; ++k)
        if (gm.GetAmmunition()[static_cast<std::size_t>(k)] == 0) ranOut[static_cast<std::size_t>(k)] = true;
    if (gm.GetAllAmmoAmount() <= 0) drySeconds += seconds;
}

// `kind` must be a valid index from 0 to 4, as it isn't checked. These totals outlive the day, and
// the shop's choice of upgrades reads them.
void DayStatistics::CountShot(int kind) {
    ++shots;
    ++firedPerKind[static_cast<std::size_t>(kind)];
}

void DayStatistics::CountBurst(bool near) { ++(near ? burstsNear : burstsFar); }

void DayStatistics::CountPurchase(const char* what, const std::string& button, int price, int coins) {
    days.back().buys.push_back({what, button, price, coins});
    engine::Log::Info(engine::Format("Autoplay: buys {0} {1} for {2} of {3} coins", what, button, price, coins));
}

void DayStatistics::CountShortVisit(int coins) {
    ++days.back().shortVisits;
    engine::Log::Info(engine::Format("Autoplay: leaves the shop short of arrows with {0} coins", coins));
}

// The counts at the top level are the running day's; its entry in `days` shows zeros for them
// until the day ends.
void DayStatistics::ReportFields(engine::Fields& f) const {
    f("shots", shots)("firedPerKind", firedPerKind)("drySeconds", drySeconds)("fliesEaten", fliesEaten)(
        "sweeps", sweeps)("burstsNear", burstsNear)("burstsFar", burstsFar)("days", days);
}

}  // namespace hamfall
