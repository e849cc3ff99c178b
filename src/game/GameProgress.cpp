#include "game/GameProgress.h"

#include <algorithm>
#include <cstdint>

namespace hamfall {

namespace {

// Arrow strength per kind, normal to heavy, plain and upgraded.
constexpr int kPlainWeight[kArrowKinds] = {1, 1, 3, 4, 6};
constexpr int kUpgradedWeight[kArrowKinds] = {2, 3, 6, 8, 10};

}  // namespace

// ---- Loading ----------------------------------------------------------------------------------------

void GameProgress::ResetSession() {
    score = addonCoins = dailyScore = dailyLostTreasures = balloonsInARow = stolenTreasures = 0;
    newHighScore = false;
    currentArrowType = static_cast<int>(ArrowTypes::normal);
}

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
    return IsAmmunitionKind(currentArrowType) ? ammunition[currentArrowType] : 0;
}

int GameProgress::GetAllAmmoAmount() const {
    int all = 0;
    for (int count : ammunition) all += std::max(0, count);
    return all;
}

int GameProgress::GetFirepower() const {
    int power = 0;
    for (int i = 0; i < kArrowKinds; ++i) {
        if (ammunition[i] == -1) continue;
        power += ammunition[i] * (arrowUpgradeStatus[i] == 1 ? kUpgradedWeight[i] : kPlainWeight[i]);
    }
    return power;
}

int GameProgress::FirstKindWithArrows() const {
    const auto first = std::find_if(ammunition.begin(), ammunition.end(), [](int count) { return count > 0; });
    return first == ammunition.end() ? -1 : static_cast<int>(first - ammunition.begin());
}

bool GameProgress::MakeAvailable(int kind) {
    const bool wasUnavailable = ammunition[kind] == -1;
    if (wasUnavailable) ammunition[kind] = 0;
    if (_ammoAmount[kind] == -1) _ammoAmount[kind] = 0;
    return wasUnavailable;
}

void GameProgress::RaiseArrows(int kind, int amount) {
    if (ammunition[kind] < amount) ammunition[kind] = amount;
}

void GameProgress::UseArrows(int kind, int count) {
    ammunition[kind] -= count;
    if (ammunition[kind] < 1) ammunition[kind] = 0;
}

void GameProgress::AddRewardedToNormalAmmo() {
    for (int i = 0; i < kArrowKinds; ++i) {
        if (rewAmmunition[i] <= 0) continue;
        ammunition[i] = ammunition[i] == -1 ? rewAmmunition[i] : ammunition[i] + rewAmmunition[i];
        rewAmmunition[i] = 0;
    }
}

GameProgress::Ammo GameProgress::RestartAmmunition() const {
    Ammo restart{};
    for (int i = 0; i < kArrowKinds; ++i) restart[i] = _ammoAmount[i] + std::max(0, _boughtAmmoAmount[i]);
    return restart;
}

// ---- Score -----------------------------------------------------------------------------------------------

GameProgress::ScoreChange GameProgress::AddToScore(int points) {
    dailyScore += points;
    ScoreChange change;
    change.total = score + dailyScore;
    if (change.total > highScore) {
        // Announced once a game, and only when there was a high score to beat when it began.
        if (highScore > 0 && !newHighScore && savedHighScore > 0) {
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
    return ++balloonsInARow;
}

void GameProgress::ResetScoreMultiplier() {
    scoreMultiplier = 1;
    balloonsInARow = 0;
}

// ---- Day ---------------------------------------------------------------------------------------------------

void GameProgress::NextDay() {
    score += dailyScore;
    dailyScore = 0;
    dailyLostTreasures = 0;
    dayCount += 1;
    scoreMultiplier = 1;
    balloonsInARow = 0;
    dailyRestarts = 0;
}

void GameProgress::FinishDay() {
    dayCount += 1;
    score += dailyScore;
}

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
    flies = std::max(flies, _flies);
    dailyScore = dailyLostTreasures = balloonsInARow = 0;
    scoreMultiplier = 1;
    stolenTreasures = std::min(stolenTreasures, _stolenTreasures);
    ++dailyRestarts;
}

// ---- Coins, flies, treasures -----------------------------------------------------------------------------------

bool GameProgress::RemoveCoins(int amount) {
    if (static_cast<std::int64_t>(amountOfCoins) - amount < 0) return false;
    amountOfCoins -= amount;
    return true;
}

bool GameProgress::OneTreasureStolen() {
    const int before = stolenTreasures++;
    ++dailyLostTreasures;
    return before >= kTreasures - 1;
}

void GameProgress::StealAllTreasures() {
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
