/*
 * Stands between the player's progress and the rest of the game: calls change the progress object,
 * and the results go on to the stored preferences, arrow buttons, treasure display, sounds and
 * event listeners. Awake registers the one instance and loads the store through InitAll, which has
 * to happen before anything reads the progress. StartTheDay, NextDay and RestartDay run the day
 * cycle behind a black wipe timed by the manager's own tween. PauseGame keeps the time scale and
 * state that the mask's closing later restores. Whether a day is under way is judged by the
 * presence of a spawner.
 */
#include "game/GameManager.h"

#include "ads/AdManager.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Installed.h"
#include "engine/Log.h"
#include "engine/NumberFormat.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "game/BackgroundManager.h"
#include "game/DayNumbers.h"
#include "game/GameAudioManager.h"
#include "game/IAlerts.h"
#include "game/IArrowButtons.h"
#include "game/ITreasureDisplay.h"
#include "game/ParticleFX.h"
#include "game/PrefKeys.h"
#include "game/ScreenMasks.h"
#include "game/Spawn.h"
#include "util/Tween.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace hamfall {

bool GameManager::showArrowLogs = false;
engine::Handle<GameManager> GameManager::Instance;

namespace {

using engine::PlayerPrefs;

int Read(const PrefKeys::Key<int>& key) { return PlayerPrefs::GetInt(key.name, key.defaultValue); }
float Read(const PrefKeys::Key<float>& key) { return PlayerPrefs::GetFloat(key.name, key.defaultValue); }

// A tampered or broken save can hold any number: each is read into the range the game knows,
// saying which key was off.
template <class T>
T Kept(const char* key, T saved, T kept) {
    // A float that is not a number differs from everything, itself included, so it is reported
    // too.
    if (kept != saved)
        engine::Log::Warning(engine::Format("Save file: \"{0}\" was {1}, read as {2}", key, saved, kept));
    return kept;
}
// Example: a stored -5 with `low` 0 is logged and read as 0. Without `high` there is no upper
// bound but that of int.
int ReadInRange(const PrefKeys::Key<int>& key, int low, int high = std::numeric_limits<int>::max()) {
    const int saved = Read(key);
    return Kept(key.name, saved, std::clamp(saved, low, high));
}
// A switch is 0 or 1; anything else reads as the key's default.
int ReadSwitch(const PrefKeys::Key<int>& key) {
    const int saved = Read(key);
    // A stored 7 is neither state, and clamping it to 1 would switch something on by accident, so
    // the default is taken.
    return Kept(key.name, saved, saved == 0 || saved == 1 ? saved : key.defaultValue);
}
float ReadVolume(const PrefKeys::Key<float>& key) {
    const float saved = Read(key);
    // The test for not-a-number comes first because std::clamp would pass such a value through.
    // Otherwise 1.4 reads as 1 and -0.3 as 0.
    return Kept(key.name, saved, std::isnan(saved) ? key.defaultValue : std::clamp(saved, 0.0f, 1.0f));
}

// The bonuses of a row of popped balloons.
struct RowBonus {
    // The exact length of the row that earns the bonus; longer rows don't earn it again.
    int row;
    const char* message;
    int points;
    const char* dragonClip;
};
constexpr RowBonus kRowBonuses[] = {
    {5, "^0FIVE IN A ROW!\n^1+5 000", 5000, "veryhappy1"},
    {15, "^0FIFTEEN IN A ROW!\n^1+15 000", 15000, "veryhappy1"},
    {20, "^0TWENTY IN A ROW!\n^1+20 000", 20000, "veryhappy2"},
};

// Where the score line sits when shown and when slid away.
constexpr engine::Vector3 kScoreLabelShown{590, -98, -210};
// Differs from the shown place in y alone, 148 units higher.
constexpr engine::Vector3 kScoreLabelHidden{590, 50, -210};

// The highest day number the score line shows, which the final battle shares with the last
// ordinary day.
constexpr int kScreenDays = 40;

std::string ArrowsText(std::string_view label, const GameProgress::Ammo& a) {
    return engine::Format(std::string(label) + ": [{0},{1},{2},{3},{4}]", a[0], a[1], a[2], a[3], a[4]);
}

// Kinds outside the five slots would index past the arrays: refused with a warning.
bool CheckKind(int kind, std::string_view operation) {
    if (IsAmmunitionKind(kind)) return true;
    engine::Log::Warning(engine::Format("{0}: arrow kind {1} has no ammunition slot; ignored", operation, kind));
    return false;
}

IArrowButtons& ArrowButtons() { return engine::Installed<IArrowButtons>::Get(); }

}  // namespace

// The event lives inside the function and is made at the first call, so it is ready for a
// subscriber whatever order the program's globals are set up in. The other events below work the
// same way.
engine::Event<>& GameManager::ArrowTypeSet() {
    static engine::Event<> e;
    return e;
}

engine::Event<const std::string&>& GameManager::DragonClip() {
    static engine::Event<const std::string&> e;
    return e;
}

void GameManager::PlayDragonClip(std::initializer_list<std::string_view> clips) {
    // With no listener nothing is drawn, and an empty list is turned away here because DrawIndex
    // would give -1 for it.
    if (DragonClip().Count() == 0 || clips.size() == 0) return;
    const int pick = GameAudioManager::DrawIndex(static_cast<int>(clips.size()));
    DragonClip().Invoke(std::string(clips.begin()[pick]));
}

engine::Event<int>& GameManager::DragonFliesSet() {
    static engine::Event<int> e;
    return e;
}

engine::Event<int>& GameManager::ArrowsAdded() {
    static engine::Event<int> e;
    return e;
}

engine::Event<int>& GameManager::ScoreAchieved() {
    static engine::Event<int> e;
    return e;
}

engine::Event<>& GameManager::TreasureStolen() {
    static engine::Event<> e;
    return e;
}

engine::Event<>& GameManager::ProgressReset() {
    static engine::Event<> e;
    return e;
}

// ---- The instance ---------------------------------------------------------------------------------

GameManager* GameManager::Create() {
    if (GameManager* live = GetInstance()) return live;
    return engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
}

void GameManager::Awake() {
    // The second manager leaves before it registers or subscribes, so its OnDestroy has nothing to
    // undo and returns early.
    if (GameManager* live = GetInstance(); live && live != this) {
        // The running game's progress stays with the first manager.
        engine::Log::Warning("A second GameManager was made; the first one stays");
        engine::Destroy(this);
        return;
    }
    engine::DontDestroyOnLoad(&GetGameObject());
    Instance = this;
    // The time scale is global and may still be 0 from an earlier pause.
    engine::Time::SetTimeScale(1);
    engine::Screen::SetTargetFrameRate(kTargetFrameRate);
    // Small screens draw plainly.
    engine::Screen::SetQualityLevel(engine::Screen::Width() > 1024 ? 1 : 0);
    // The subscription holds a bare `this`, so the token is kept and given back in OnDestroy;
    // otherwise a scene load could call into a destroyed manager.
    sceneLoadedToken =
        engine::SceneManager::SceneLoaded().Subscribe([this](const std::string& name) { OnSceneLoaded(name); });
    // Added ahead of InitAll, which resets the mask counter.
    masks = GetGameObject().AddComponent<ScreenMasks>();
    // The scene's setting: the first day's length.
    if (initialDayLength <= 0) initialDayLength = kDefaultInitialDayLength;
    // Comes last, when the instance, masks and day length are in place.
    InitAll();
}

void GameManager::Start() {
    // Awake has read the volumes into the progress by now; this passes them to the sound manager,
    // if there is one.
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) {
        audio->SetMusicVolume(progress.GetMusicVolume());
        audio->SetSfxVolume(progress.GetSfxVolume());
    }
}

void GameManager::OnDestroy() {
    // Just the registered manager subscribed, so it alone has a token to give back.
    if (Instance.Get() != this) return;
    Instance.Reset();
    engine::SceneManager::SceneLoaded().Unsubscribe(sceneLoadedToken);
}

void GameManager::OnApplicationPause(bool paused) {
    // Coming back from a pause needs nothing, as leaving changes the store but not the running
    // day.
    if (paused) SaveBeforeLeaving();
}

// ---- Set-up and storage -----------------------------------------------------------------------------

void GameManager::InitAll() {
    // The order matters. Session values are cleared before the stored ones come in, the high score
    // is kept once it has been loaded, and the arrows are zeroed before their keys are read. The
    // restart point is cleared and taken again at the end, so that a restart goes back to what was
    // just loaded.
    progress.ResetSession();
    if (ScreenMasks* m = Masks()) m->ResetMaskCounter();
    LoadPrefs();
    progress.KeepLoadedHighScore();
    progress.LoadArrows({}, {});
    LoadArrows();
    progress.ClearRestartPoint();
    SaveForRestartDay();
}

void GameManager::LoadPrefs() {
    // Gathered in full first, so the progress receives one checked set of values and not a mix of
    // old and new.
    GameProgress::Stored stored;
    stored.musicVolume = ReadVolume(PrefKeys::musicVolume);
    stored.sfxVolume = ReadVolume(PrefKeys::sfxVolume);
    // Any number but 1 counts as false, without a warning, unlike the keys read through
    // ReadSwitch.
    stored.defaultControl = Read(PrefKeys::defaultControl) == 1;
    stored.amountOfCoins = ReadInRange(PrefKeys::amountOfCoins, 0);
    stored.highScore = ReadInRange(PrefKeys::highScore, 0);
    // One past the final battle: the game was won.
    stored.dayCount = ReadInRange(PrefKeys::lastDay, 0, kFinalDay + 1);
    stored.score = ReadInRange(PrefKeys::lastScore, 0);
    stored.violence = ReadSwitch(PrefKeys::violence);
    stored.flies = ReadInRange(PrefKeys::flies, 0);
    // All eight: the game was lost.
    stored.stolenTreasures = ReadInRange(PrefKeys::stolenTreasures, 0, GameProgress::kTreasures);
    progress.LoadStored(stored);
}

// Writes the general keys but leaves the arrow keys as they are; SaveProgress covers both.
void GameManager::SavePrefs() {
    WritePrefKeys();
    PlayerPrefs::Save();
}

// Both groups of keys are set before the single Save, so coins spent and the arrows they bought
// reach the file together.
void GameManager::SaveProgress() {
    WritePrefKeys();
    WriteArrowKeys(ArrowsToKeep());
    PlayerPrefs::Save();
}

void GameManager::WritePrefKeys() const {
    // The options panel changes the volumes on the sound manager; that is where they are current.
    const GameAudioManager* audio = GameAudioManager::GetInstance();
    // Serves for the keys below and, where no sound manager exists, for the volumes too.
    const GameProgress::Stored stored = progress.ToStored();
    PlayerPrefs::SetFloat(PrefKeys::musicVolume.name, audio ? audio->GetMusicVolume() : stored.musicVolume);
    PlayerPrefs::SetFloat(PrefKeys::sfxVolume.name, audio ? audio->GetSfxVolume() : stored.sfxVolume);
    // Stored as 1 or 0 to match the comparison with 1 in LoadPrefs.
    PlayerPrefs::SetInt(PrefKeys::defaultControl.name, stored.defaultControl ? 1 : 0);
    PlayerPrefs::SetInt(PrefKeys::amountOfCoins.name, stored.amountOfCoins);
    PlayerPrefs::SetInt(PrefKeys::highScore.name, stored.highScore);
    PlayerPrefs::SetInt(PrefKeys::lastDay.name, stored.dayCount);
    PlayerPrefs::SetInt(PrefKeys::lastScore.name, stored.score);
    PlayerPrefs::SetInt(PrefKeys::violence.name, stored.violence);
    PlayerPrefs::SetInt(PrefKeys::flies.name, stored.flies);
    PlayerPrefs::SetInt(PrefKeys::stolenTreasures.name, stored.stolenTreasures);
}

void GameManager::LoadArrows() {
    engine::Log::Info(">>>> load arrows");
    Ammo amounts{};
    Ammo status{};
    // An amount of 0 differs from -1: the kind is available but has run out. A stored -8 is read
    // as -1.
    for (int i = 0; i < kArrowKinds; ++i) {
        // -1: the kind is not available yet.
        amounts[i] = ReadInRange(PrefKeys::arrowAmount[i], -1);
        status[i] = ReadSwitch(PrefKeys::arrowStatus[i]);
    }
    progress.LoadArrows(amounts, status);
    LogArrows("Arrows");
}

// Makes the present arrows the new restart point before writing them. Calling it in the middle of
// a day therefore gives up the amounts the day began with; SaveBeforeLeaving writes without moving
// that point.
void GameManager::SaveArrows() {
    engine::Log::Info(">>>> save arrows");
    SaveForRestartDay();
    WriteArrowKeys(progress.GetAmmunition());
    PlayerPrefs::Save();
    LogArrows("Arrows");
}

void GameManager::SaveArrowsWithoutArrowpacks() {
    engine::Log::Info(">>>> save arrows without arrow packs");
    // Has to precede SaveArrows, which would otherwise take the running amounts as the new restart
    // point and store them.
    progress.RestoreRestartAmmunition();
    SaveArrows();
}

void GameManager::SaveForRestartDay() { progress.SaveForRestartDay(); }

// Leaves the progress in memory untouched. The Save also carries along keys that were set earlier
// without one, such as the high score from AddToScore or a help panel's status.
void GameManager::SaveBeforeLeaving() {
    WriteArrowKeys(ArrowsToKeep());
    PlayerPrefs::Save();
}

GameManager::Ammo GameManager::ArrowsToKeep() const {
    // A day broken off is replayed from its start, so in a day the store gets the arrows that
    // the replay starts with; the day on screen goes on untouched if the player comes back.
    const bool inADay = Spawn::GetInstance() != nullptr;
    return inADay ? progress.RestartAmmunition() : progress.GetAmmunition();
}

// The amounts are the caller's choice, but the upgrade status comes from the current progress, so
// an upgrade is stored even when the amounts are those of the restart point.
void GameManager::WriteArrowKeys(const Ammo& amounts) const {
    for (int i = 0; i < kArrowKinds; ++i) {
        PlayerPrefs::SetInt(PrefKeys::arrowAmount[i].name, amounts[i]);
        PlayerPrefs::SetInt(PrefKeys::arrowStatus[i].name, progress.GetArrowUpgradeStatus()[i]);
    }
}

// A panel with no entry yet reads as 0, the same value NewGameReset writes.
int GameManager::GetHelpPanelStatus(const std::string& panelId) const { return PlayerPrefs::GetInt(panelId, 0); }

// Sets the value without saving; it reaches the file with the next Save.
void GameManager::SetHelpPanelStatus(const std::string& panelId, int value) { PlayerPrefs::SetInt(panelId, value); }

// Clears the store but not the progress in memory, which a later SavePrefs would write back.
// InitAll is what brings the two into line.
void GameManager::ResetPrefs() {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
}

void GameManager::NewGame() {
    // Cleared in the store first, because InitAll reads the count from there.
    PlayerPrefs::SetInt(PrefKeys::stolenTreasures.name, 0);
    InitAll();
    // Follows InitAll, which would overwrite the fresh values with the stored ones. The result is
    // then saved over the old day.
    progress.StartNewGame();
    SavePrefs();
}

// Goes further than NewGame: help panels, practice flags, arrows, upgrades and flies return to
// their starting values too. They are reset in the store, and InitAll then reads them into the
// progress, so the keys must be written before it runs. The volume and high score keys are not
// touched before that.
void GameManager::NewGameReset() {
    ProgressReset().Invoke();
    for (const char* panel : PrefKeys::helpPanels) PlayerPrefs::SetInt(panel, 0);
    for (const char* flag :
         {PrefKeys::arrowShopOnDay2, PrefKeys::gunPractice, PrefKeys::fluffyPractice, PrefKeys::fluffyFood})
        PlayerPrefs::SetInt(flag, 0);
    engine::Log::Info(">>>> set default arrow count");
    // Writes the defaults out instead of deleting the keys, so the next LoadArrows finds a valid
    // entry for each kind.
    for (int i = 0; i < kArrowKinds; ++i) {
        PlayerPrefs::SetInt(PrefKeys::arrowAmount[i].name, PrefKeys::arrowAmount[i].defaultValue);
        PlayerPrefs::SetInt(PrefKeys::arrowStatus[i].name, PrefKeys::arrowStatus[i].defaultValue);
    }
    PlayerPrefs::SetInt(PrefKeys::stolenTreasures.name, 0);
    PlayerPrefs::SetInt(PrefKeys::flies.name, 0);
    // No save yet: the reset reaches the file together with the new game below, in one
    // transaction, so a crash in between can't leave reset arrows beside the old day.
    InitAll();
    progress.StartNewGame();
    progress.KeepFreshInstallCoins();
    SavePrefs();
}

// ---- Arrows ---------------------------------------------------------------------------------------------

int GameManager::GetCurrentArrowAmount() const { return progress.GetCurrentArrowAmount(); }

int GameManager::GetAllAmmoAmount() const { return progress.GetAllAmmoAmount(); }

void GameManager::SetArrowType(int kind) {
    // A refused kind leaves the selection as it was and raises no event.
    if (!CheckKind(kind, "SetArrowType")) return;
    progress.SetArrowType(kind);
    ArrowTypeSet().Invoke();
}

void GameManager::SetArrowAmount(int kind, int amount, bool initialAmount) {
    // Logged ahead of the check, so a refused call leaves a trace as well.
    engine::Log::Info(engine::Format(">>>> SetArrowAmount: type:{0} amount:{1} initialAmount:{2}", ArrowTypeName(kind),
                                     amount, initialAmount ? "true" : "false"));
    if (!CheckKind(kind, "SetArrowAmount")) return;
    if (showArrowLogs) LogArrows("Arrows before");
    // The kind is made available before its amount changes, since -1 is a mark and not a count to
    // add to. The button is enabled just when the progress reports a change.
    if (progress.MakeAvailable(kind)) ArrowButtons().EnableArrowButton(kind);
    // Added arrows are announced to listeners; the starting minimum of a day is applied without
    // the event, so it doesn't pass for a pickup.
    if (!initialAmount) {
        progress.AddArrows(kind, amount);
        ArrowsAdded().Invoke(kind);
    } else {
        progress.RaiseArrows(kind, amount);
    }
    ArrowButtons().UpdateArrowLabel(kind);
    if (showArrowLogs) LogArrows("Arrows after");
}

void GameManager::EnableArrowButtons() {
    // A kind with 0 arrows still gets its button; just those marked -1 are left out.
    for (int i = 0; i < kArrowKinds; ++i)
        if (progress.GetAmmunition()[i] >= 0) ArrowButtons().EnableArrowButton(i);
}

void GameManager::UpdateArrowAmounts() {
    for (int i = 0; i < kArrowKinds; ++i)
        if (progress.GetAmmunition()[i] != -1) ArrowButtons().UpdateArrowLabel(i);
}

// Moves the player to a kind that still has arrows. Passing false keeps the current kind while it
// has some left; passing true looks for a kind regardless.
void GameManager::SetOutOfAmmo(bool outOfAmmo) {
    if (!outOfAmmo && GetCurrentArrowAmount() > 0) return;
    const int kind = progress.FirstKindWithArrows();
    // No kind has arrows, so the current selection stays.
    if (kind < 0) return;
    // The button selects the kind and tells the gun; without the buttons the gun is told here,
    // so it is never left loaded with an empty kind.
    if (!ArrowButtons().ClickArrowButton(kind)) SetArrowType(kind);
}

// This and the wrappers below check the kind first, because the progress keeps its arrows in
// arrays indexed by it.
void GameManager::UseArrows(int kind, int count) {
    if (CheckKind(kind, "UseArrows")) progress.UseArrows(kind, count);
}

void GameManager::EmptyArrows(int kind) {
    if (CheckKind(kind, "EmptyArrows")) progress.EmptyArrows(kind);
}

void GameManager::UpgradeArrow(int kind) {
    if (CheckKind(kind, "UpgradeArrow")) progress.UpgradeArrow(kind);
}

void GameManager::AddToBoughtArrows(int kind, int amount) {
    if (CheckKind(kind, "AddToBoughtArrows")) progress.AddToBoughtArrows(kind, amount);
}

void GameManager::ResetRewardedAmmunition() { progress.ResetRewardedAmmunition(); }

void GameManager::AddToRewAmmunition(int kind, int amount) {
    if (CheckKind(kind, "AddToRewAmmunition")) progress.AddToRewAmmunition(kind, amount);
}

void GameManager::AddRewardedToNormalAmmo() {
    engine::Log::Info(">>>> Add rewarded arrows to normal");
    progress.AddRewardedToNormalAmmo();
}

int GameManager::GetFirepower() const { return progress.GetFirepower(); }

// ---- Score -----------------------------------------------------------------------------------------------

void GameManager::AddToScore(int points) {
    // Points count in ordinary play and in the two boss fights. Elsewhere, and with no spawner at
    // all, they are dropped before the progress sees them.
    const PlayState play = CurrentPlayState();
    if (play != PlayState::PLAYING && play != PlayState::BOSS && play != PlayState::FINAL_BOSS) return;
    const GameProgress::ScoreChange change = progress.AddToScore(points);
    UpdateScoreLabel();
    if (change.announceHighScore) engine::Installed<IAlerts>::Get().DisplayCombo("^3NEW HIGH\nSCORE!");
    // Set without saving, which spares a file write at each hit; the next Save takes it along.
    if (change.highScoreRaised) PlayerPrefs::SetInt(PrefKeys::highScore.name, progress.GetHighScore());
    ScoreAchieved().Invoke(change.total);
}

void GameManager::UpdateScoreLabel() {
    // The label belongs to a scene, so the handle goes empty when that scene does and the label is
    // looked up again by name.
    if (!scoreLabel) {
        if (engine::GameObject* object = engine::GameObject::Find("ScoreLabel"))
            scoreLabel = object->GetComponent<engine::TextLabel>();
    }
    engine::TextLabel* label = scoreLabel.Get();
    if (!label) return;
    // Day counts start at 0, so 0 shows as 1. The final battle's 40 would show as 41 and is held
    // at 40.
    const int day = std::min(progress.GetDayCount() + 1, kScreenDays);
    // Adds the day's points to the total from before it, padded to eight digits: 12000 and 500
    // give 00012500.
    label->SetText("Day " + std::to_string(day) +
                   "/40    SCORE: " + engine::FormatNumber(progress.GetScore() + progress.GetDailyScore(), "00000000"));
}

void GameManager::ToggleScoreLabel(bool hideLabel) {
    engine::GameObject* object = engine::GameObject::Find("ScoreLabel");
    if (!object) return;
    // Starts from where the label is now, so a slide reversed halfway turns round without a jump.
    Tween::GetTween(object)->ChangeLocalPosition(object->GetTransform().LocalPosition(),
                                                 hideLabel ? kScoreLabelHidden : kScoreLabelShown, 1, true);
}

void GameManager::IncreaseScoreMultiplier() {
    // Practice rounds neither build a row nor earn its bonuses.
    const PlayState play = CurrentPlayState();
    if (play == PlayState::PRACTICE_GUN || play == PlayState::PRACTICE_FLUFFY) return;
    const int row = progress.IncreaseScoreMultiplier();
    for (const RowBonus& bonus : kRowBonuses) {
        // Matched by equality, so a row of 5 earns 5000 and the sixth balloon nothing more.
        if (row != bonus.row) continue;
        engine::Installed<IAlerts>::Get().DisplayCombo(bonus.message);
        AddToScore(bonus.points);
        // A count above 1 means the third day or later.
        if (progress.GetDayCount() > 1) DragonClip().Invoke(bonus.dragonClip);
    }
}

void GameManager::ResetScoreMultiplier() { progress.ResetScoreMultiplier(); }

// ---- Coins, flies, treasures ----------------------------------------------------------------------------

void GameManager::AddCoins(int amount) {
    // Coins are saved at once, so they don't depend on the day being finished.
    progress.AddCoins(amount);
    SaveProgress();
}

bool GameManager::RemoveCoins(int amount) {
    // A refused payment changes nothing, so there is nothing to save either.
    if (!progress.RemoveCoins(amount)) return false;
    SaveProgress();
    return true;
}

bool GameManager::BuyArrows(int kind, int amount, int price) {
    // The kind is checked before the payment, so an invalid one costs no coins.
    if (!CheckKind(kind, "BuyArrows") || !progress.RemoveCoins(price)) return false;
    SetArrowAmount(kind, amount, false);
    // During a day the store gets the restart amounts and not the running ones, so bought arrows
    // are recorded separately as well.
    progress.AddToBoughtArrows(kind, amount);
    SaveProgress();
    return true;
}

bool GameManager::BuyUpgrade(int kind, int price) {
    // An upgrade already owned is refused before any coins are taken.
    if (!CheckKind(kind, "BuyUpgrade") || progress.GetArrowUpgradeStatus()[kind] == 1) return false;
    if (!progress.RemoveCoins(price)) return false;
    progress.UpgradeArrow(kind);
    SaveProgress();
    return true;
}

bool GameManager::BuyTreasureBack(int price) {
    // With no treasure missing the call ends before the payment.
    if (progress.GetStolenTreasures() <= 0 || !progress.RemoveCoins(price)) return false;
    // Lowers the running count and refreshes the display; the next line does the same for the
    // saved count, so the two stay in step.
    RemoveOnePig();
    progress.RemoveOnePigFromSaved();
    SaveProgress();
    return true;
}

bool GameManager::BuyFlies(int count, int price) {
    if (!progress.RemoveCoins(price)) return false;
    progress.AddFlies(count);
    // Taken over into the saved count too, so the bought flies belong to both.
    progress.SaveFlies();
    DragonFliesSet().Invoke(progress.GetFlies());
    SaveProgress();
    return true;
}

void GameManager::SetNumberOfFliesAndUpdate(int count) {
    progress.SetNumberOfFlies(count);
    // Listeners get the new total, not the change.
    DragonFliesSet().Invoke(count);
    SaveProgress();
}

void GameManager::AddNumberOfFliesAndUpdate(int count) {
    progress.AddFlies(count);
    // Hands the new sum back in, which leaves the count as it is but runs the event and the save.
    SetNumberOfFliesAndUpdate(progress.GetFlies());
}

void GameManager::AddDragonRefillAndUpdate(int refills) {
    // Ten flies a refill; a product past the integer limit stops there.
    constexpr int kFliesPerRefill = 10;
    // Multiplied in 64 bits: 300 000 000 refills make 3 000 000 000 flies, too many for an int,
    // and become 2 147 483 647.
    const std::int64_t flies = static_cast<std::int64_t>(kFliesPerRefill) * refills;
    const int step = static_cast<int>(
        std::clamp<std::int64_t>(flies, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    AddNumberOfFliesAndUpdate(step);
}

void GameManager::OneTreasureStolen() {
    // Raised before the count changes, so a listener that reads the progress still sees the old
    // number.
    TreasureStolen().Invoke();
    // The progress answers whether this theft ends the game.
    if (progress.OneTreasureStolen()) SetPlayState(PlayState::GAMEOVER);
    engine::Log::Info("TREASURE STOLEN");
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound("LOST_TREASURE", false);
    // Comes after the count has changed, because the flash picks its sprite by the new number.
    UpdateTreasureDisplay(true);
}

void GameManager::StealAllTreasures() {
    progress.StealAllTreasures();
    // Runs the ordinary theft once on top, so the event, the game-over check, the sound and the
    // display follow the same path.
    OneTreasureStolen();
    engine::Log::Info("ALL TREASURES STOLEN");
}

void GameManager::RemoveOnePig(bool withUpdate) {
    // The display is redrawn just when a treasure really came back.
    if (progress.RemoveOnePig() && withUpdate) UpdateTreasureDisplay(false);
}

void GameManager::RemoveOnePigFromSaved() { progress.RemoveOnePigFromSaved(); }

void GameManager::SetTreasuresForReset(bool refreshDisplay) {
    progress.SetTreasuresForReset();
    if (refreshDisplay) UpdateTreasureDisplay(false);
}

void GameManager::UpdateTreasureDisplay(bool withAnim) {
    engine::GameObject* display = engine::Installed<ITreasureDisplay>::Get().UpdateDisplay();
    // The installed display may return no object, and then there is no place to flash.
    if (display && withAnim) FlashLostTreasure(*display);
}

void GameManager::FlashLostTreasure(engine::GameObject& display) const {
    // Treasures are indexed from 0, so with three stolen the latest is index 2.
    if (engine::Sprite* sprite =
            engine::Installed<ITreasureDisplay>::Get().GetTargetTreasureSprite(progress.GetStolenTreasures() - 1)) {
        const engine::Transform& from = sprite->GetTransform();
        // The flash is a separate object laid over the treasure, slightly larger, so animating and
        // destroying it leaves the display's own sprite alone.
        engine::GameObject* flash = engine::GameObject::Create("TreasureFlash");
        engine::Transform& to = flash->GetTransform();
        to.SetPosition(from.Position());
        to.SetEulerAngles(from.EulerAngles());
        to.SetLocalScale(from.LocalScale() * 1.2f);
        auto* copy = flash->AddComponent<engine::Sprite>();
        copy->SetSprite(sprite->Collection(), sprite->SpriteId());
        engine::Color opaque = sprite->GetColor();
        // The copy starts fully opaque whatever alpha the display has given the sprite.
        opaque.a = 1;
        copy->SetColor(opaque);
        Tween* tween = Tween::GetTween(flash);
        const engine::Vector3 angles = to.EulerAngles();
        // Growth and turn take 0.9 seconds, which the fade's 0.4 and 0.5 also add up to. The
        // object is destroyed at 1.5, when these are over.
        tween->ChangeLocalScale(to.LocalScale(), {4, 4, 1}, 0.9f, true);
        tween->ChangeRotation(angles, {angles.x, angles.y, 800}, 0.9f, true);
        tween->ChangeColor(opaque, engine::Color(1, 1, 1, 0), 0.4f, true, 0.5f);
        tween->InvokeDestroy(1.5f, true);
    }
    // Plays even when no sprite was found above.
    if (ParticleFX* fx = ParticleFX::GetInstance())
        fx->PlayParticleEffect("TREASURE_FLASH", display.GetTransform().Position() - engine::Vector3{0, 0, 25});
}

// ---- Day cycle and transitions ----------------------------------------------------------------------------

namespace {

constexpr float kDayGrowth = 1.8f;
constexpr float kBossMusicFade = 0.8f;
constexpr int kAfterDayStartFrames = 3;

// The objects RemoveGarbage clears, in order; "finalboss" goes last, on its own.
constexpr const char* kGarbageTags[] = {"complexroot", "pig", "treasure", "arrow",
                                        "bosspig",     "fly", "demon",    "mightyhand"};

// Does nothing without a sound manager or when the loop isn't running, so callers need not check
// either.
void FadeOut(const std::string& id, float seconds) {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->RemoveSource(id, seconds);
}

void Play(const std::string& id) {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound(id, false);
}

}  // namespace

float GameManager::GetDayLength() const {
    const int dayCount = progress.GetDayCount();
    // Covers the final battle and also the count after a won game.
    if (dayCount > kLastOrdinaryDay) return kFinalBattleLength;
    // Each day is 1.8 seconds longer than the one before: with a first day of 45 seconds, count 10
    // gives 63 and count 39 gives 115.2.
    return initialDayLength + kDayGrowth * static_cast<float>(dayCount);
}

int GameManager::WipePatternIndex(float r, int count) { return ScreenMasks::WipePatternIndex(r, count); }

Tween* GameManager::OwnTween() { return Tween::GetTween(this); }

void GameManager::StartTheDay() {
    State = GameState::TRANSITION;
    if (ScreenMasks* m = Masks()) m->ShowBlackMask(kDayStartWipe);
    // Under the closed wipe; run by the manager so that it happens even without a mask.
    OwnTween()->InvokeAction(
        [this] {
            // The labels, the clearing of old objects and the new background all wait for this
            // moment, when the player can't see them change.
            UpdateScoreLabel();
            UpdateArrowAmounts();
            UpdateTreasureDisplay(false);
            RemoveGarbage();
            engine::GameObject* holder = engine::GameObject::Find("BackgroundManager");
            if (auto* background = holder ? holder->GetComponent<BackgroundManager>() : nullptr)
                background->SetBackground();
        },
        kDayStartWipe, true);
    Play("SCREEN_TRANSITION");
    // Called at once and not after the wipe, so the frame count towards `afterDayStart` begins
    // together with the wipe.
    OnDayStarted();
}

void GameManager::OnDayStarted() {
    engine::Log::Info(engine::Format("GM: day started: {0}", progress.GetDayCount()));
    // Runs on the manager, which outlives scene loads, so the wait isn't cut off by one.
    StartCoroutine(AfterDayStartRoutine());
}

engine::Routine GameManager::AfterDayStartRoutine() {
    // Listeners are called three frames later and not from within StartTheDay or the scene load
    // itself.
    for (int i = 0; i < kAfterDayStartFrames; ++i) co_await engine::NextFrame();
    afterDayStart.Invoke();
}

void GameManager::OnSceneLoaded(const std::string& name) {
    // The dimming masks went with the last scene; a day opening waits while one is up, so a
    // flag left over from leaving a paused day would hold the next day for ever.
    if (ScreenMasks* m = Masks()) m->ForgetDimMasks();
    // Entering the day scene opens a day; other scenes, such as the menu, stop after the masks are
    // cleared.
    if (name == "_ingame") OnDayStarted();
}

void GameManager::NextDay() {
    // Advances the count first, so the label, the save and the new day's start see the same day.
    // Saving before the wipe keeps the day reached if the player quits during it.
    progress.NextDay();
    UpdateScoreLabel();
    SavePrefs();
    StartTheDay();
}

// Puts the progress back to the day's start. With `delayedStart` the data is restored and stored,
// but the display, the labels and the start itself are left to a later call.
void GameManager::RestartDay(bool delayedStart) {
    progress.RestartDay();
    if (!delayedStart) UpdateTreasureDisplay(false);
    // Stores the restart amounts, so arrows picked up in the abandoned attempt are not carried
    // into the next.
    SaveArrowsWithoutArrowpacks();
    // Boss loops would play on into the new day, as they are not tied to the objects that get
    // cleared.
    FadeOut("BOSS_FIGHT", kBossMusicFade);
    FadeOut("ROTOR_LOOP", kBossMusicFade);
    if (!delayedStart) {
        UpdateScoreLabel();
        UpdateArrowAmounts();
    }
    if (engine::GameObject::Find("Cheerleader")) DragonFliesSet().Invoke(progress.GetFlies());
    if (!delayedStart) StartTheDay();
}

void GameManager::RemoveGarbage() {
    for (const char* tag : kGarbageTags) DestroyGarbage(engine::GameObject::FindGameObjectsWithTag(tag));
    // Looks up a single object, unlike the tags above, which may each match several.
    if (engine::GameObject* king = engine::GameObject::FindWithTag("finalboss")) engine::Destroy(king);
}

void GameManager::DestroyGarbage(const std::vector<engine::GameObject*>& objects) {
    for (engine::GameObject* o : objects)
        if (o) engine::Destroy(o);
}

void GameManager::PauseGame(bool withMask) {
    // A second pause would save PAUSED and a time scale of 0 as the values to return to, and
    // resuming would leave the game standing still.
    if (State == GameState::PAUSED) return;
    // Under an ad that has stilled the game, this pause takes over the time the ad found, and
    // the ad's close leaves it paused.
    savedTimeScale = Orvane::AdManagement::AdManager::TakeOverTimeScale(engine::Time::TimeScale());
    engine::Time::SetTimeScale(0);
    // Taken before State changes, since the resume puts this value back.
    savedState = State;
    State = GameState::PAUSED;
    if (withMask) ShowMask();
}

void GameManager::ResumeGame() {
    // The state doesn't change here: HideMask restores it, and a call while the game isn't paused
    // does nothing.
    if (State == GameState::PAUSED) HideMask();
}

void GameManager::ResumeGame(GameState targetState) {
    // Replaces the state the pause remembered, so the resume leads to `targetState`. If the game
    // isn't paused, the value waits unused and the next pause overwrites it.
    savedState = targetState;
    ResumeGame();
}

void GameManager::ShowMask() {
    if (ScreenMasks* m = Masks()) m->ShowMask();
}

void GameManager::HideMask() {
    // Handed to the masks to run as they close, or run at once without them. It reads the saved
    // values when it runs, so a target state set after the pause is respected.
    const auto restore = [this] {
        engine::Time::SetTimeScale(savedTimeScale);
        State = savedState;
    };
    if (ScreenMasks* m = Masks())
        m->HideMask(restore);
    else
        restore();
}

void GameManager::DisplaySecondaryMask(float zPos) {
    if (ScreenMasks* m = Masks()) m->DisplaySecondaryMask(zPos);
}

void GameManager::HideSecondaryMask() {
    if (ScreenMasks* m = Masks()) m->HideSecondaryMask();
}

const engine::Template* GameManager::GetMask() const {
    const ScreenMasks* m = Masks();
    return m ? m->GetMask() : nullptr;
}

bool GameManager::IsMaskOnScreen() const {
    const ScreenMasks* m = Masks();
    return m && m->IsMaskOnScreen();
}

void GameManager::LoadLevel(const std::string& name) {
    // Brings the time scale back to 1 first, so a scene entered from a paused day doesn't start
    // frozen.
    Reset();
    State = GameState::TRANSITION;
    if (ScreenMasks* m = Masks()) m->ShowBlackMask(kSceneWipe);
    // The name is captured by copy, because the load happens after this call has returned. The
    // delay matches the length of the wipe.
    OwnTween()->InvokeAction([name] { engine::SceneManager::LoadScene(name); }, kSceneWipe, true);
    Play("SCREEN_TRANSITION");
}

void GameManager::HideBlackMask(std::function<void()> callback) {
    // The callback runs at once when there are no masks. The closing credits rely on it to switch
    // the state to PLAYING.
    if (ScreenMasks* m = Masks())
        m->HideBlackMask(std::move(callback));
    else if (callback)
        callback();
}

void GameManager::Reset() {
    if (ScreenMasks* m = Masks()) m->ResetMaskCounter();
    engine::Time::SetTimeScale(1);
    engine::Screen::SetTargetFrameRate(kTargetFrameRate);
}

void GameManager::LeaveFinishedDayForMenu() {
    // Closes the day before anything is written, so both saves below store its results. SaveArrows
    // also makes the arrows at hand the next restart point.
    progress.FinishDay();
    SaveArrows();
    SavePrefs();
    LoadLevel("_menu");
}

void GameManager::LeaveLostDayForMenu() {
    // Keeps the arrows as they are now, but without FinishDay, so the day isn't counted as
    // completed.
    SaveArrows();
    SavePrefs();
    LoadLevel("_menu");
}

void GameManager::LeaveRunningDayForMenu() {
    // Sound objects survive scene loads, so the day's loops have to be ended here or they would
    // play on in the menu.
    if (BackgroundManager* background = BackgroundManager::GetInstance()) background->RemoveAmbient();
    FadeOut("BOSS_FIGHT", kBossMusicFade);
    FadeOut("ROTOR_LOOP", kBossMusicFade);
    // The day will be replayed, so the restart amounts are stored. SavePrefs is left out, so this
    // path doesn't write the unfinished day's score.
    SaveArrowsWithoutArrowpacks();
    LoadLevel("_menu");
}

// ---- Links to the parts built apart ----------------------------------------------------------------------

PlayState GameManager::CurrentPlayState() const {
    // Only a day under way has a spawner; without one play counts as paused.
    const Spawn* spawner = Spawn::GetInstance();
    return spawner ? spawner->currentPlayState : PlayState::PAUSED;
}

// Changes the spawner and not the manager, which is why it can be const; outside a day the state
// is dropped.
void GameManager::SetPlayState(PlayState state) const {
    if (Spawn* spawner = Spawn::GetInstance()) spawner->currentPlayState = state;
}

void GameManager::LogArrows(const char* prefix) const {
    engine::Log::Info(ArrowsText(prefix, progress.GetAmmunition()));
}

void GameManager::ReportFields(engine::Fields& f) const {
    // An absent template is reported as an empty path, so the field stays in the list.
    const auto templatePath = [](const engine::Template* t) { return t ? t->Path() : std::string(); };
    const GameProgress& p = progress;
    // The masks' fields as they were when the manager kept them itself.
    static const std::vector<std::string> kNoNames;
    // With these empty values the report names the same fields whether or not the masks exist.
    static const engine::Handle<engine::GameObject> kNoObject;
    const ScreenMasks* m = Masks();
    f("showArrowLogs", showArrowLogs)("isFirstRun", isFirstRun);
    f("score", p.GetScore())("highScore", p.GetHighScore())("savedHighScore", p.GetSavedHighScore());
    f("dailyScore", p.GetDailyScore());
    f("dailyLostTreasures", p.GetDailyLostTreasures())("newHighScore", p.GetNewHighScore());
    f("dayCount", p.GetDayCount());
    f("initialDayLength", initialDayLength);
    f("ammunition", p.GetAmmunition())("rewAmmunition", p.GetRewAmmunition());
    f("arrowUpgradeStatus", p.GetArrowUpgradeStatus());
    f("currentArrowType", p.GetCurrentArrowType())("stolenTreasures", p.GetStolenTreasures());
    f("flies", p.GetFlies())("State", State);
    f("addonCoins", p.GetAddonCoins())("musicVolume", p.GetMusicVolume())("sfxVolume", p.GetSfxVolume());
    f("defaultControl", p.GetControl())("amountOfCoins", p.GetCoins())("violence", p.GetViolence());
    f("mask", templatePath(m ? m->GetMask() : nullptr))("blackMask", templatePath(m ? m->GetBlackMask() : nullptr));
    f("isMaskOnScreen", m && m->IsMaskOnScreen());
    f("cutoffTextureNames", m ? m->GetCutoffTextureNames() : kNoNames)("dailyRestarts", p.GetDailyRestarts());
    f("maskCounter", m ? m->GetMaskCounter() : 0);
    f("scoreLabel", scoreLabel)("scoreMultiplier", p.GetScoreMultiplier())("balloonsInARow", p.GetBalloonsInARow());
    f("hqEnabled", hqEnabled)("savedTimeScale", savedTimeScale)("savedState", savedState);
    f("theMask", m ? m->GetTheMask() : kNoObject)("theSecondMask", m ? m->GetTheSecondMask() : kNoObject);
    f("theBlackMask", m ? m->GetTheBlackMask() : kNoObject);
    // The underscored names report the saved copies, next to the running values listed above under
    // the plain names.
    f("_ammoAmount", p.GetSavedAmmoAmount())("_boughtAmmoAmount", p.GetBoughtAmmoAmount())("_score", p.GetSavedScore());
    f("_stolenTreasures", p.GetSavedStolenTreasures())("_flies", p.GetSavedFlies())("bossEscaped", bossEscaped);
    // An event has no value to show: how many listen to it.
    f("afterDayStart", static_cast<int>(afterDayStart.Count()));
}

}  // namespace hamfall
