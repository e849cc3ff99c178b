/*
 * Holds the rules by which a game's counters change: arrows, scores, days, coins, flies and stolen
 * treasures. Points gather in the day's score and join the total when a day ends, while the high
 * score follows the sum of both at once. Sums go through a 64-bit helper that clamps them to the
 * int range. SaveForRestartDay copies the state a day can return to; RestartDay and
 * RestoreRestartAmmunition bring it back in two separate steps. An arrow count of -1 marks an
 * unavailable kind, so code that sums or merges counts treats it apart from 0.
 */
#include "game/GameProgress.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace hamfall {

namespace {

// Arrow strength per kind, normal to heavy, plain and upgraded.
constexpr int kPlainWeight[kArrowKinds] = {1, 1, 3, 4, 6};
// Indexed by kind like the plain table. A new kind needs an entry in both, since a missing one
// would be 0 and add nothing to the firepower.
constexpr int kUpgradedWeight[kArrowKinds] = {2, 3, 6, 8, 10};

// A long game or a tampered save can bring a count near the limit: it stops there.
int Saturated(std::int64_t value, std::int64_t low = std::numeric_limits<int>::min()) {
    return static_cast<int>(std::clamp<std::int64_t>(value, low, std::numeric_limits<int>::max()));
}
// Widens before adding, so the sum cannot overflow before it is clamped.
int Plus(int a, std::int64_t b) { return Saturated(static_cast<std::int64_t>(a) + b); }

}  // namespace

// ---- Loading ----------------------------------------------------------------------------------------

void GameProgress::ResetSession() {
    score = addonCoins = dailyScore = dailyLostTreasures = balloonsInARow = stolenTreasures = 0;
    newHighScore = false;
    currentArrowType = static_cast<int>(ArrowTypes::normal);
}

// Overwrites the score and stolen treasures that ResetSession clears, so a reset afterwards would
// lose the loaded values. savedHighScore is not set here; KeepLoadedHighScore copies it once the
// high score is in.
void GameProgress::LoadStored(const Stored& stored) {
    musicVolume = stored.musicVolume;
    sfxVolume = stored.sfxVolume;
    defaultControl = stored.defaultControl;
    amountOfCoins = stored.amountOfCoins;
    highScore = stored.highScore;
    dayCount = stored.dayCount;
    score = stored.score;
    violence = stored.violence;
    flies = stored.flies;
    stolenTreasures = stored.stolenTreasures;
}

GameProgress::Stored GameProgress::ToStored() const {
    // Filled by position: the order must match the fields of Stored, and two swapped ints would
    // still compile.
    return {musicVolume, sfxVolume, defaultControl, amountOfCoins, highScore,
            dayCount,    score,     violence,       flies,         stolenTreasures};
}

void GameProgress::LoadArrows(const Ammo& amounts, const Ammo& status) {
    ammunition = amounts;
    arrowUpgradeStatus = status;
}

void GameProgress::ClearRestartPoint() {
    _ammoAmount = {};
    _boughtAmmoAmount = {};
}

void GameProgress::StartNewGame() {
    dayCount = 0;
    score = 0;
}

void GameProgress::KeepFreshInstallCoins() { amountOfCoins = std::max(amountOfCoins, kFreshInstallCoins); }

// ---- Arrows ---------------------------------------------------------------------------------------------

int GameProgress::GetCurrentArrowAmount() const {
    // SetArrowType stores any kind unchecked, so the check has to come before the indexing.
    return IsAmmunitionKind(currentArrowType) ? ammunition[currentArrowType] : 0;
}

int GameProgress::GetAllAmmoAmount() const {
    std::int64_t all = 0;
    // The floor of 0 keeps the -1 of an unavailable kind from taking an arrow off the sum.
    for (int count : ammunition) all += std::max(0, count);
    return Saturated(all);
}

int GameProgress::GetFirepower() const {
    std::int64_t power = 0;
    for (int i = 0; i < kArrowKinds; ++i) {
        // Without the skip an unavailable kind would subtract its weight. Counts {10, 0, 2, -1,
        // -1} with the third kind upgraded give 10 * 1 + 2 * 6 = 22.
        if (ammunition[i] == -1) continue;
        power += static_cast<std::int64_t>(ammunition[i]) *
                 (arrowUpgradeStatus[i] == 1 ? kUpgradedWeight[i] : kPlainWeight[i]);
    }
    return Saturated(power);
}

int GameProgress::FirstKindWithArrows() const {
    const auto first = std::find_if(ammunition.begin(), ammunition.end(), [](int count) { return count > 0; });
    return first == ammunition.end() ? -1 : static_cast<int>(first - ammunition.begin());
}

bool GameProgress::MakeAvailable(int kind) {
    const bool wasUnavailable = ammunition[kind] == -1;
    if (wasUnavailable) ammunition[kind] = 0;
    // Checked apart from the current count: left at -1, the restart point would make the kind
    // unavailable again after a restart, or swallow one bought arrow.
    if (_ammoAmount[kind] == -1) _ammoAmount[kind] = 0;
    return wasUnavailable;
}

void GameProgress::AddArrows(int kind, int amount) { ammunition[kind] = std::max(0, Plus(ammunition[kind], amount)); }

void GameProgress::AddToBoughtArrows(int kind, int amount) {
    _boughtAmmoAmount[kind] = Plus(_boughtAmmoAmount[kind], amount);
}

void GameProgress::RaiseArrows(int kind, int amount) {
    if (ammunition[kind] < amount) ammunition[kind] = amount;
}

void GameProgress::UseArrows(int kind, int count) {
    // Widened before the minus, because negating the smallest int would overflow.
    ammunition[kind] = std::max(0, Plus(ammunition[kind], -static_cast<std::int64_t>(count)));
}

void GameProgress::AddRewardedToNormalAmmo() {
    for (int i = 0; i < kArrowKinds; ++i) {
        if (rewAmmunition[i] <= 0) continue;
        // Adding to -1 would lose an arrow: 5 held back would become 4.
        ammunition[i] = ammunition[i] == -1 ? rewAmmunition[i] : Plus(ammunition[i], rewAmmunition[i]);
        // Emptied once merged, so a second call adds nothing.
        rewAmmunition[i] = 0;
    }
}

GameProgress::Ammo GameProgress::RestartAmmunition() const {
    Ammo restart{};
    // An unavailable kind with nothing bought stays at -1.
    for (int i = 0; i < kArrowKinds; ++i) restart[i] = Plus(_ammoAmount[i], std::max(0, _boughtAmmoAmount[i]));
    return restart;
}

// ---- Score -----------------------------------------------------------------------------------------------

GameProgress::ScoreChange GameProgress::AddToScore(int points) {
    // Only the day's score grows; the total is compared without being stored. With score 900, day
    // score 50 and high score 1000, 100 points give a total of 1050, the new high score.
    dailyScore = Plus(dailyScore, points);
    ScoreChange change;
    change.total = Plus(score, dailyScore);
    if (change.total > highScore) {
        // Announced once a game, and only when there was a high score to beat when it began.
        if (highScore > 0 && !newHighScore && savedHighScore > 0) {
            // Stays set until ResetSession, so later raises still move the high score but are not
            // announced.
            newHighScore = true;
            change.announceHighScore = true;
        }
        highScore = change.total;
        change.highScoreRaised = true;
    }
    return change;
}

int GameProgress::IncreaseScoreMultiplier() {
    scoreMultiplier += 0.1f;
    balloonsInARow = Plus(balloonsInARow, 1);
    return balloonsInARow;
}

void GameProgress::ResetScoreMultiplier() {
    scoreMultiplier = 1;
    balloonsInARow = 0;
}

// ---- Day ---------------------------------------------------------------------------------------------------

void GameProgress::NextDay() {
    // Must come before the day's score is cleared, or its points are lost.
    score = Plus(score, dailyScore);
    dailyScore = 0;
    dailyLostTreasures = 0;
    AdvanceDayCount();
    scoreMultiplier = 1;
    balloonsInARow = 0;
    dailyRestarts = 0;
}

void GameProgress::FinishDay() {
    AdvanceDayCount();
    score = Plus(score, dailyScore);
}

void GameProgress::AdvanceDayCount() { dayCount = Plus(dayCount, 1); }

void GameProgress::AddAddonCoins(int amount) { addonCoins = Plus(addonCoins, amount); }

void GameProgress::CountRestart() { dailyRestarts = Plus(dailyRestarts, 1); }

// ---- Restart point ------------------------------------------------------------------------------------------

void GameProgress::SaveForRestartDay() {
    _ammoAmount = ammunition;
    _boughtAmmoAmount = {};
    _score = score;
    _stolenTreasures = stolenTreasures;
    _flies = flies;
}

void GameProgress::RestartDay() {
    score = _score;
    // Flies gained since the restart point survive the restart.
    flies = std::max(flies, _flies);
    dailyScore = dailyLostTreasures = balloonsInARow = 0;
    scoreMultiplier = 1;
    stolenTreasures = std::min(stolenTreasures, _stolenTreasures);
    CountRestart();
}

// ---- Coins, flies, treasures -----------------------------------------------------------------------------------

void GameProgress::AddCoins(int amount) {
    // A negative amount takes coins away, stopping at 0.
    amountOfCoins = Saturated(static_cast<std::int64_t>(amountOfCoins) + amount, 0);
}

bool GameProgress::RemoveCoins(int amount) {
    const std::int64_t left = static_cast<std::int64_t>(amountOfCoins) - amount;
    // Tested before anything is written; spending exactly all coins is allowed.
    if (left < 0) return false;
    amountOfCoins = Saturated(left);
    return true;
}

void GameProgress::AddFlies(int count) { flies = Saturated(static_cast<std::int64_t>(flies) + count, 0); }

bool GameProgress::OneTreasureStolen() {
    // With 8 treasures, the loss that finds 7 already stolen returns true.
    const int before = stolenTreasures;
    stolenTreasures = Plus(stolenTreasures, 1);
    dailyLostTreasures = Plus(dailyLostTreasures, 1);
    return before >= kTreasures - 1;
}

void GameProgress::StealAllTreasures() {
    // Counted from the restart point, so treasures lost earlier in the day are included: with 2
    // stolen there, the day's loss is 5 and the total becomes 7.
    dailyLostTreasures = kTreasures - 1 - _stolenTreasures;
    stolenTreasures = kTreasures - 1;
}

bool GameProgress::RemoveOnePig() {
    if (stolenTreasures <= 0) return false;
    --stolenTreasures;
    return true;
}

void GameProgress::RemoveOnePigFromSaved() {
    if (_stolenTreasures > 0) --_stolenTreasures;
}

void GameProgress::SetTreasuresForReset() { stolenTreasures = std::min(stolenTreasures, _stolenTreasures); }

}  // namespace hamfall
