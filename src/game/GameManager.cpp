#include "game/GameManager.h"

#include "engine/CutoffMesh.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/NumberFormat.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "game/BackgroundManager.h"
#include "game/DayNumbers.h"
#include "game/GameAudioManager.h"
#include "game/MaskTemplates.h"
#include "game/ParticleFX.h"
#include "game/PrefKeys.h"
#include "util/Tween.h"

#include <algorithm>
#include <cstdint>

namespace hamfall {

bool GameManager::showArrowLogs = false;
engine::Handle<GameManager> GameManager::Instance;

namespace {

using engine::PlayerPrefs;

int Read(const PrefKeys::Key<int>& key) { return PlayerPrefs::GetInt(key.name, key.defaultValue); }
float Read(const PrefKeys::Key<float>& key) { return PlayerPrefs::GetFloat(key.name, key.defaultValue); }

// The bonuses of a row of popped balloons.
struct RowBonus {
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

// Arrow strength per kind, normal to heavy, plain and upgraded.
constexpr int kPlainWeight[kArrowKinds] = {1, 1, 3, 4, 6};
constexpr int kUpgradedWeight[kArrowKinds] = {2, 3, 6, 8, 10};

// Where the score line sits when shown and when slid away.
constexpr engine::Vector3 kScoreLabelShown{590, -98, -210};
constexpr engine::Vector3 kScoreLabelHidden{590, 50, -210};

constexpr int kFreshInstallCoins = 5000;
constexpr int kTreasures = 8;
constexpr int kScreenDays = 40;

std::string ArrowsText(std::string_view label, const GameManager::Ammo& a) {
    return engine::Format(std::string(label) + ": [{0},{1},{2},{3},{4}]", a[0], a[1], a[2], a[3], a[4]);
}

// Kinds outside the five slots would index past the arrays: refused with a warning.
bool CheckKind(int kind, std::string_view operation) {
    if (IsAmmunitionKind(kind)) return true;
    engine::Log::Warning(engine::Format("{0}: arrow kind {1} has no ammunition slot; ignored", operation, kind));
    return false;
}

}  // namespace

GameManager::Hooks& GameManager::Hooks::Current() {
    static Hooks hooks;
    return hooks;
}

void GameManager::Hooks::Reset() { Current() = Hooks{}; }

// ---- The instance ---------------------------------------------------------------------------------

GameManager* GameManager::Create() {
    if (GameManager* live = GetInstance()) return live;
    return engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
}

void GameManager::Awake() {
    if (GameManager* live = GetInstance(); live && live != this) {
        // The running game's progress stays with the first manager.
        engine::Log::Warning("A second GameManager was made; the first one stays");
        engine::Destroy(this);
        return;
    }
    engine::DontDestroyOnLoad(&GetGameObject());
    Instance = this;
    engine::Time::SetTimeScale(1);
    engine::Screen::SetTargetFrameRate(kTargetFrameRate);
    // Small screens draw plainly.
    engine::Screen::SetQualityLevel(engine::Screen::Width() > 1024 ? 1 : 0);
    sceneLoadedToken =
        engine::SceneManager::SceneLoaded().Subscribe([this](const std::string& name) { OnSceneLoaded(name); });
    // The scene's settings: the masks, their patterns and the first day's length.
    RegisterMaskTemplates();
    if (!mask) mask = engine::Resources::Load(kDimMaskPath);
    if (!blackMask) blackMask = engine::Resources::Load(kBlackMaskPath);
    if (cutoffTextureNames.empty()) cutoffTextureNames = engine::CutoffMesh::PatternNames();
    if (initialDayLength <= 0) initialDayLength = kDefaultInitialDayLength;
    InitAll();
}

void GameManager::Start() {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) {
        audio->SetMusicVolume(musicVolume);
        audio->SetSfxVolume(sfxVolume);
    }
}

void GameManager::OnDestroy() {
    if (Instance.Get() != this) return;
    Instance.Reset();
    engine::SceneManager::SceneLoaded().Unsubscribe(sceneLoadedToken);
}

void GameManager::OnApplicationPause(bool paused) {
    if (paused) SaveBeforeLeaving();
}

// ---- Set-up and storage -----------------------------------------------------------------------------

void GameManager::InitAll() {
    score = addonCoins = dailyScore = dailyLostTreasures = maskCounter = balloonsInARow = stolenTreasures = 0;
    newHighScore = false;
    currentArrowType = static_cast<int>(ArrowTypes::normal);
    LoadPrefs();
    savedHighScore = highScore;
    ammunition = {};
    arrowUpgradeStatus = {};
    LoadArrows();
    _ammoAmount = {};
    _boughtAmmoAmount = {};
    SaveForRestartDay();
}

void GameManager::LoadPrefs() {
    musicVolume = Read(PrefKeys::musicVolume);
    sfxVolume = Read(PrefKeys::sfxVolume);
    defaultControl = Read(PrefKeys::defaultControl) == 1;
    amountOfCoins = Read(PrefKeys::amountOfCoins);
    highScore = Read(PrefKeys::highScore);
    dayCount = Read(PrefKeys::lastDay);
    score = Read(PrefKeys::lastScore);
    violence = Read(PrefKeys::violence);
    flies = Read(PrefKeys::flies);
    stolenTreasures = Read(PrefKeys::stolenTreasures);
}

void GameManager::SavePrefs() {
    // The options panel changes the volumes on the sound manager; that is where they are current.
    const GameAudioManager* audio = GameAudioManager::GetInstance();
    PlayerPrefs::SetFloat(PrefKeys::musicVolume.name, audio ? audio->GetMusicVolume() : musicVolume);
    PlayerPrefs::SetFloat(PrefKeys::sfxVolume.name, audio ? audio->GetSfxVolume() : sfxVolume);
    PlayerPrefs::SetInt(PrefKeys::defaultControl.name, defaultControl ? 1 : 0);
    PlayerPrefs::SetInt(PrefKeys::amountOfCoins.name, amountOfCoins);
    PlayerPrefs::SetInt(PrefKeys::highScore.name, highScore);
    PlayerPrefs::SetInt(PrefKeys::lastDay.name, dayCount);
    PlayerPrefs::SetInt(PrefKeys::lastScore.name, score);
    PlayerPrefs::SetInt(PrefKeys::violence.name, violence);
    PlayerPrefs::SetInt(PrefKeys::flies.name, flies);
    PlayerPrefs::SetInt(PrefKeys::stolenTreasures.name, stolenTreasures);
    PlayerPrefs::Save();
}

void GameManager::LoadArrows() {
    engine::Log::Info(">>>> load arrows");
    for (int i = 0; i < kArrowKinds; ++i) {
        ammunition[i] = Read(PrefKeys::arrowAmount[i]);
        arrowUpgradeStatus[i] = Read(PrefKeys::arrowStatus[i]);
    }
    LogArrows("Arrows");
}

void GameManager::SaveArrows() {
    engine::Log::Info(">>>> save arrows");
    SaveForRestartDay();
    WriteArrowKeys(ammunition);
    PlayerPrefs::Save();
    LogArrows("Arrows");
}

void GameManager::SaveArrowsWithoutArrowpacks() {
    engine::Log::Info(">>>> save arrows without arrow packs");
    ammunition = RestartAmmunition();
    SaveArrows();
}

void GameManager::SaveForRestartDay() {
    _ammoAmount = ammunition;
    _boughtAmmoAmount = {};
    _score = score;
    _stolenTreasures = stolenTreasures;
    _flies = flies;
}

void GameManager::SaveBeforeLeaving() {
    // A day broken off is replayed from its start, so in a day the store gets the arrows that
    // the replay starts with; the day on screen goes on untouched if the player comes back.
    const bool inADay = static_cast<bool>(Hooks::Current().playState);
    WriteArrowKeys(inADay ? RestartAmmunition() : ammunition);
    PlayerPrefs::Save();
}

GameManager::Ammo GameManager::RestartAmmunition() const {
    Ammo restart{};
    for (int i = 0; i < kArrowKinds; ++i) restart[i] = _ammoAmount[i] + std::max(0, _boughtAmmoAmount[i]);
    return restart;
}

void GameManager::WriteArrowKeys(const Ammo& amounts) const {
    for (int i = 0; i < kArrowKinds; ++i) {
        PlayerPrefs::SetInt(PrefKeys::arrowAmount[i].name, amounts[i]);
        PlayerPrefs::SetInt(PrefKeys::arrowStatus[i].name, arrowUpgradeStatus[i]);
    }
}

int GameManager::GetHelpPanelStatus(const std::string& panelId) const { return PlayerPrefs::GetInt(panelId, 0); }

void GameManager::SetHelpPanelStatus(const std::string& panelId, int value) { PlayerPrefs::SetInt(panelId, value); }

void GameManager::ResetPrefs() {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Save();
}

void GameManager::NewGame() {
    PlayerPrefs::SetInt(PrefKeys::stolenTreasures.name, 0);
    InitAll();
    dayCount = 0;
    score = 0;
    SavePrefs();
}

void GameManager::NewGameReset() {
    if (const auto& reset = Hooks::Current().resetAchievements) reset();
    for (const char* panel : PrefKeys::helpPanels) PlayerPrefs::SetInt(panel, 0);
    for (const char* flag :
         {PrefKeys::arrowShopOnDay2, PrefKeys::gunPractice, PrefKeys::fluffyPractice, PrefKeys::fluffyFood})
        PlayerPrefs::SetInt(flag, 0);
    engine::Log::Info(">>>> set default arrow count");
    for (int i = 0; i < kArrowKinds; ++i) {
        PlayerPrefs::SetInt(PrefKeys::arrowAmount[i].name, PrefKeys::arrowAmount[i].defaultValue);
        PlayerPrefs::SetInt(PrefKeys::arrowStatus[i].name, PrefKeys::arrowStatus[i].defaultValue);
    }
    PlayerPrefs::SetInt(PrefKeys::stolenTreasures.name, 0);
    PlayerPrefs::SetInt(PrefKeys::flies.name, 0);
    // No save yet: the reset reaches the file together with the new game below, in one
    // transaction, so a crash in between can't leave reset arrows beside the old day.
    InitAll();
    dayCount = 0;
    score = 0;
    amountOfCoins = std::max(amountOfCoins, kFreshInstallCoins);
    SavePrefs();
}

// ---- Arrows ---------------------------------------------------------------------------------------------

int GameManager::GetCurrentArrowAmount() const {
    return IsAmmunitionKind(currentArrowType) ? ammunition[currentArrowType] : 0;
}

int GameManager::GetAllAmmoAmount() const {
    int all = 0;
    for (int count : ammunition) all += std::max(0, count);
    return all;
}

void GameManager::SetArrowType(int kind) {
    if (!CheckKind(kind, "SetArrowType")) return;
    currentArrowType = kind;
    if (const auto& load = Hooks::Current().loadArrow) load();
}

void GameManager::SetArrowAmount(int kind, int amount, bool initialAmount) {
    engine::Log::Info(engine::Format(">>>> SetArrowAmount: type:{0} amount:{1} initialAmount:{2}", ArrowTypeName(kind),
                                     amount, initialAmount ? "true" : "false"));
    if (!CheckKind(kind, "SetArrowAmount")) return;
    if (showArrowLogs) LogArrows("Arrows before");
    const Hooks& hooks = Hooks::Current();
    if (ammunition[kind] == -1) {
        ammunition[kind] = 0;
        if (hooks.enableArrowButton) hooks.enableArrowButton(kind);
    }
    if (_ammoAmount[kind] == -1) _ammoAmount[kind] = 0;
    if (!initialAmount) {
        ammunition[kind] += amount;
        if (hooks.haveSomeArrows) hooks.haveSomeArrows(kind);
    } else if (ammunition[kind] < amount) {
        ammunition[kind] = amount;
    }
    if (hooks.updateArrowLabel) hooks.updateArrowLabel(kind);
    if (showArrowLogs) LogArrows("Arrows after");
}

void GameManager::EnableArrowButtons() {
    const auto& enable = Hooks::Current().enableArrowButton;
    if (!enable) return;
    for (int i = 0; i < kArrowKinds; ++i)
        if (ammunition[i] >= 0) enable(i);
}

void GameManager::UpdateArrowAmounts() {
    const auto& update = Hooks::Current().updateArrowLabel;
    if (!update) return;
    for (int i = 0; i < kArrowKinds; ++i)
        if (ammunition[i] != -1) update(i);
}

void GameManager::SetOutOfAmmo(bool outOfAmmo) {
    if (!outOfAmmo && GetCurrentArrowAmount() > 0) return;
    const auto first = std::find_if(ammunition.begin(), ammunition.end(), [](int count) { return count > 0; });
    if (first == ammunition.end()) return;
    const int kind = static_cast<int>(first - ammunition.begin());
    // The button selects the kind and tells the gun; without the buttons the gun is told here,
    // so it is never left loaded with an empty kind.
    const auto& click = Hooks::Current().clickArrowButton;
    if (!click || !click(kind)) SetArrowType(kind);
}

void GameManager::AddToBoughtArrows(int kind, int amount) {
    if (CheckKind(kind, "AddToBoughtArrows")) _boughtAmmoAmount[kind] += amount;
}

void GameManager::ResetRewardedAmmunition() { rewAmmunition = {}; }

void GameManager::AddToRewAmmunition(int kind, int amount) {
    if (CheckKind(kind, "AddToRewAmmunition")) rewAmmunition[kind] = amount;
}

void GameManager::AddRewardedToNormalAmmo() {
    engine::Log::Info(">>>> Add rewarded arrows to normal");
    for (int i = 0; i < kArrowKinds; ++i) {
        if (rewAmmunition[i] <= 0) continue;
        ammunition[i] = ammunition[i] == -1 ? rewAmmunition[i] : ammunition[i] + rewAmmunition[i];
        rewAmmunition[i] = 0;
    }
}

int GameManager::GetFirepower() const {
    int power = 0;
    for (int i = 0; i < kArrowKinds; ++i) {
        if (ammunition[i] == -1) continue;
        power += ammunition[i] * (arrowUpgradeStatus[i] == 1 ? kUpgradedWeight[i] : kPlainWeight[i]);
    }
    return power;
}

// ---- Score -----------------------------------------------------------------------------------------------

void GameManager::AddToScore(int points) {
    const PlayState play = CurrentPlayState();
    if (play != PlayState::PLAYING && play != PlayState::BOSS && play != PlayState::FINAL_BOSS) return;
    dailyScore += points;
    UpdateScoreLabel();
    const int total = score + dailyScore;
    const Hooks& hooks = Hooks::Current();
    if (total > highScore) {
        // Announced once a game, and only when there was a high score to beat when it began.
        if (highScore > 0 && !newHighScore && savedHighScore > 0) {
            newHighScore = true;
            if (hooks.displayCombo) hooks.displayCombo("^3NEW HIGH\nSCORE!");
        }
        highScore = total;
        PlayerPrefs::SetInt(PrefKeys::highScore.name, highScore);
    }
    if (hooks.achievedScore) hooks.achievedScore(total);
}

void GameManager::UpdateScoreLabel() {
    if (!scoreLabel) {
        if (engine::GameObject* object = engine::GameObject::Find("ScoreLabel"))
            scoreLabel = object->GetComponent<engine::TextLabel>();
    }
    engine::TextLabel* label = scoreLabel.Get();
    if (!label) return;
    const int day = std::min(dayCount + 1, kScreenDays);
    label->SetText("Day " + std::to_string(day) +
                   "/40    SCORE: " + engine::FormatNumber(score + dailyScore, "00000000"));
}

void GameManager::ToggleScoreLabel(bool hideLabel) {
    engine::GameObject* object = engine::GameObject::Find("ScoreLabel");
    if (!object) return;
    Tween::GetTween(object)->ChangeLocalPosition(object->GetTransform().LocalPosition(),
                                                 hideLabel ? kScoreLabelHidden : kScoreLabelShown, 1, true);
}

void GameManager::IncreaseScoreMultiplier() {
    const PlayState play = CurrentPlayState();
    if (play == PlayState::PRACTICE_GUN || play == PlayState::PRACTICE_FLUFFY) return;
    scoreMultiplier += 0.1f;
    ++balloonsInARow;
    const Hooks& hooks = Hooks::Current();
    for (const RowBonus& bonus : kRowBonuses) {
        if (balloonsInARow != bonus.row) continue;
        if (hooks.displayCombo) hooks.displayCombo(bonus.message);
        AddToScore(bonus.points);
        if (dayCount > 1 && hooks.playDragonClip) hooks.playDragonClip(bonus.dragonClip);
    }
}

void GameManager::ResetScoreMultiplier() {
    scoreMultiplier = 1;
    balloonsInARow = 0;
}

// ---- Coins, flies, treasures ----------------------------------------------------------------------------

void GameManager::AddCoins(int amount) {
    amountOfCoins += amount;
    SavePrefs();
}

bool GameManager::RemoveCoins(int amount) {
    if (static_cast<std::int64_t>(amountOfCoins) - amount < 0) return false;
    amountOfCoins -= amount;
    SavePrefs();
    return true;
}

void GameManager::SetNumberOfFliesAndUpdate(int count) {
    flies = count;
    if (const auto& dragon = Hooks::Current().updateDragonFlies) dragon(count);
    SavePrefs();
}

void GameManager::AddNumberOfFliesAndUpdate(int count) { SetNumberOfFliesAndUpdate(flies + count); }

void GameManager::AddDragonRefillAndUpdate(int refills) { SetNumberOfFliesAndUpdate(flies + 10 * refills); }

void GameManager::OneTreasureStolen() {
    if (const auto& report = Hooks::Current().treasureStolen) report();
    const int before = stolenTreasures++;
    if (before >= kTreasures - 1) SetPlayState(PlayState::GAMEOVER);
    engine::Log::Info("TREASURE STOLEN");
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound("LOST_TREASURE", false);
    ++dailyLostTreasures;
    UpdateTreasureDisplay(true);
}

void GameManager::StealAllTreasures() {
    dailyLostTreasures = kTreasures - 1 - _stolenTreasures;
    stolenTreasures = kTreasures - 1;
    OneTreasureStolen();
    engine::Log::Info("ALL TREASURES STOLEN");
}

void GameManager::RemoveOnePig(bool withUpdate) {
    if (stolenTreasures <= 0) return;
    --stolenTreasures;
    if (withUpdate) UpdateTreasureDisplay(false);
}

void GameManager::RemoveOnePigFromSaved() {
    if (_stolenTreasures > 0) --_stolenTreasures;
}

void GameManager::SetTreasuresForReset(bool refreshDisplay) {
    stolenTreasures = std::min(stolenTreasures, _stolenTreasures);
    if (refreshDisplay) UpdateTreasureDisplay(false);
}

void GameManager::UpdateTreasureDisplay(bool withAnim) {
    const auto& refresh = Hooks::Current().refreshTreasureDisplay;
    engine::GameObject* display = refresh ? refresh() : nullptr;
    if (display && withAnim) FlashLostTreasure(*display);
}

void GameManager::FlashLostTreasure(engine::GameObject& display) const {
    const auto& spriteOf = Hooks::Current().treasureSprite;
    if (engine::Sprite* sprite = spriteOf ? spriteOf(stolenTreasures - 1) : nullptr) {
        const engine::Transform& from = sprite->GetTransform();
        engine::GameObject* flash = engine::GameObject::Create("TreasureFlash");
        engine::Transform& to = flash->GetTransform();
        to.SetPosition(from.Position());
        to.SetEulerAngles(from.EulerAngles());
        to.SetLocalScale(from.LocalScale() * 1.2f);
        auto* copy = flash->AddComponent<engine::Sprite>();
        copy->SetSprite(sprite->Collection(), sprite->SpriteId());
        engine::Color opaque = sprite->GetColor();
        opaque.a = 1;
        copy->SetColor(opaque);
        Tween* tween = Tween::GetTween(flash);
        const engine::Vector3 angles = to.EulerAngles();
        tween->ChangeLocalScale(to.LocalScale(), {4, 4, 1}, 0.9f, true);
        tween->ChangeRotation(angles, {angles.x, angles.y, 800}, 0.9f, true);
        tween->ChangeColor(opaque, engine::Color(1, 1, 1, 0), 0.4f, true, 0.5f);
        tween->InvokeDestroy(1.5f, true);
    }
    if (ParticleFX* fx = ParticleFX::GetInstance())
        fx->PlayParticleEffect("TREASURE_FLASH", display.GetTransform().Position() - engine::Vector3{0, 0, 25});
}

// ---- Day cycle and transitions ----------------------------------------------------------------------------

namespace {

constexpr float kDayGrowth = 1.8f;
constexpr float kDimAlpha = 0.7f;
constexpr float kSecondaryDimAlpha = 0.8f;
constexpr float kBossMusicFade = 0.8f;
constexpr int kAfterDayStartFrames = 3;
// The reference frame's centre, where "Anchor_MC" stands in every scene that has one.
constexpr engine::Vector3 kScreenCentre{1024, 768, 0};

// The objects RemoveGarbage clears, in order; "finalboss" goes last, on its own.
constexpr const char* kGarbageTags[] = {"complexroot", "pig", "treasure", "arrow",
                                        "bosspig",     "fly", "demon",    "mightyhand"};

engine::Material* MaskMaterial(engine::GameObject* mask) {
    if (!mask) return nullptr;
    auto* mesh = mask->GetComponent<engine::CutoffMesh>();
    return mesh ? &mesh->GetMaterial() : nullptr;
}

engine::Vector3 AnchorPosition(float z) {
    const engine::GameObject* anchor = engine::GameObject::Find("Anchor_MC");
    engine::Vector3 p = anchor ? anchor->GetTransform().Position() : kScreenCentre;
    p.z = z;
    return p;
}

void FadeOut(const std::string& id, float seconds) {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->RemoveSource(id, seconds);
}

void Play(const std::string& id) {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound(id, false);
}

}  // namespace

float GameManager::GetDayLength() const {
    if (dayCount > kLastOrdinaryDay) return kFinalBattleLength;
    return initialDayLength + kDayGrowth * static_cast<float>(dayCount);
}

int GameManager::WipePatternIndex(float r, int count) {
    if (count <= 0) return -1;
    return engine::Mathf::RoundToInt(r * 10) % count;
}

Tween* GameManager::OwnTween() { return Tween::GetTween(this); }

engine::GameObject* GameManager::CreateBlackMask() {
    if (!blackMask) {
        engine::Log::Warning("GameManager: no black mask template; the wipe is skipped");
        return nullptr;
    }
    // A wipe still running (a second start before the first ended) gives way to the new one.
    if (engine::GameObject* old = theBlackMask.Get()) engine::Destroy(old);
    engine::GameObject* black = engine::Instantiate(blackMask, AnchorPosition(kBlackMaskZ), {});
    if (!black) return nullptr;
    if (auto* mesh = black->GetComponent<engine::CutoffMesh>()) {
        engine::Material& m = mesh->GetMaterial();
        engine::Color c = m.GetColor("_Color");
        c.a = 0;
        m.SetColor("_Color", c);
        m.SetFloat("_Cutoff", 0.1f);
        const int index = WipePatternIndex(engine::Random::Value(), static_cast<int>(cutoffTextureNames.size()));
        if (index >= 0) mesh->SetPattern(cutoffTextureNames[static_cast<std::size_t>(index)]);
    }
    engine::DontDestroyOnLoad(black);
    theBlackMask = black;
    return black;
}

engine::GameObject* GameManager::CreateDimMask(float z) const {
    if (!mask) {
        engine::Log::Warning("GameManager: no mask template; the game is not dimmed");
        return nullptr;
    }
    engine::GameObject* anchor = engine::GameObject::Find("Anchor_MC");
    engine::GameObject* dim =
        engine::Instantiate(mask, AnchorPosition(z), {}, anchor ? &anchor->GetTransform() : nullptr);
    if (engine::Material* m = MaskMaterial(dim)) {
        engine::Color c = m->GetColor("_Color");
        c.a = 0;
        m->SetColor("_Color", c);
    }
    return dim;
}

void GameManager::StartTheDay() {
    State = GameState::TRANSITION;
    if (engine::GameObject* black = CreateBlackMask()) {
        engine::Material* m = MaskMaterial(black);
        Tween* tween = Tween::GetTween(black);
        const engine::Color from = m->GetColor("_Color");
        tween->ChangeMaterialProperty(m, "_Color", from, engine::Color(0, 0, 0, 1), kDayStartWipe, true);
        tween->ChangeMaterialProperty(m, "_Cutoff", 1.0f, 0.0f, kDayStartWipe, true);
    }
    // Under the closed wipe; run by the manager so that it happens even without a mask.
    OwnTween()->InvokeAction(
        [this] {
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
    OnDayStarted();
}

void GameManager::OnDayStarted() {
    engine::Log::Info(engine::Format("GM: day started: {0}", dayCount));
    StartCoroutine(AfterDayStartRoutine());
}

engine::Routine GameManager::AfterDayStartRoutine() {
    for (int i = 0; i < kAfterDayStartFrames; ++i) co_await engine::NextFrame();
    afterDayStart.Invoke();
}

void GameManager::OnSceneLoaded(const std::string& name) {
    // The dimming masks went with the last scene; a day opening waits while one is up, so a
    // flag left over from leaving a paused day would hold the next day for ever.
    isMaskOnScreen = false;
    maskCounter = 0;
    theMask.Reset();
    theSecondMask.Reset();
    if (name == "_ingame") OnDayStarted();
}

void GameManager::NextDay() {
    score += dailyScore;
    dailyScore = 0;
    dailyLostTreasures = 0;
    dayCount += 1;
    scoreMultiplier = 1;
    balloonsInARow = 0;
    dailyRestarts = 0;
    UpdateScoreLabel();
    SavePrefs();
    StartTheDay();
}

void GameManager::RestartDay(bool delayedStart) {
    score = _score;
    flies = std::max(flies, _flies);
    dailyScore = dailyLostTreasures = balloonsInARow = 0;
    scoreMultiplier = 1;
    stolenTreasures = std::min(stolenTreasures, _stolenTreasures);
    ++dailyRestarts;
    if (!delayedStart) UpdateTreasureDisplay(false);
    SaveArrowsWithoutArrowpacks();
    FadeOut("BOSS_FIGHT", kBossMusicFade);
    FadeOut("ROTOR_LOOP", kBossMusicFade);
    if (!delayedStart) {
        UpdateScoreLabel();
        UpdateArrowAmounts();
    }
    if (engine::GameObject::Find("Cheerleader"))
        if (const auto& dragon = Hooks::Current().updateDragonFlies) dragon(flies);
    if (!delayedStart) StartTheDay();
}

void GameManager::RemoveGarbage() {
    for (const char* tag : kGarbageTags) DestroyGarbage(engine::GameObject::FindGameObjectsWithTag(tag));
    if (engine::GameObject* king = engine::GameObject::FindWithTag("finalboss")) engine::Destroy(king);
}

void GameManager::DestroyGarbage(const std::vector<engine::GameObject*>& objects) {
    for (engine::GameObject* o : objects)
        if (o) engine::Destroy(o);
}

void GameManager::PauseGame(bool withMask) {
    if (State == GameState::PAUSED) return;
    savedTimeScale = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0);
    savedState = State;
    State = GameState::PAUSED;
    if (withMask) ShowMask();
}

void GameManager::ResumeGame() {
    if (State == GameState::PAUSED) HideMask();
}

void GameManager::ResumeGame(GameState targetState) {
    savedState = targetState;
    ResumeGame();
}

void GameManager::ShowMask() {
    maskCounter += 1;
    if (maskCounter == 1) {
        // A mask still fading out from the last holder goes now; the new one takes its place.
        if (engine::GameObject* fading = theMask.Get()) engine::Destroy(fading);
        theMask = CreateDimMask(kDimMaskZ);
        if (engine::Material* m = MaskMaterial(theMask.Get()))
            Tween::GetTween(theMask.Get())
                ->ChangeMaterialProperty(m, "_Color", m->GetColor("_Color"), engine::Color(0, 0, 0, kDimAlpha),
                                         kDimFade, true);
    }
    isMaskOnScreen = true;
}

void GameManager::HideMask() {
    const auto restore = [this] {
        engine::Time::SetTimeScale(savedTimeScale);
        isMaskOnScreen = false;
        State = savedState;
    };
    if (maskCounter <= 0) {
        maskCounter = 0;
        restore();
        return;
    }
    maskCounter -= 1;
    isMaskOnScreen = true;
    if (maskCounter > 0) return;
    engine::Handle<engine::GameObject> fading = theMask;
    if (engine::Material* m = MaskMaterial(fading.Get()))
        Tween::GetTween(fading.Get())
            ->ChangeMaterialProperty(m, "_Color", m->GetColor("_Color"), engine::Color(0, 0, 0, 0), kDimFade, true);
    // Run by the manager: the mask may go with its scene before the fade ends.
    OwnTween()->InvokeAction(
        [this, fading, restore] {
            if (engine::GameObject* gone = fading.Get()) engine::Destroy(gone);
            // A panel that took the mask again meanwhile keeps the game paused.
            if (maskCounter == 0) restore();
        },
        kDimFade, true);
}

void GameManager::DisplaySecondaryMask(float zPos) {
    if (engine::GameObject* old = theSecondMask.Get()) engine::Destroy(old);
    theSecondMask = CreateDimMask(zPos);
    if (engine::Material* m = MaskMaterial(theSecondMask.Get()))
        Tween::GetTween(theSecondMask.Get())
            ->ChangeMaterialProperty(m, "_Color", m->GetColor("_Color"), engine::Color(0, 0, 0, kSecondaryDimAlpha),
                                     kDimFade, true);
}

void GameManager::HideSecondaryMask() {
    engine::GameObject* second = theSecondMask.Get();
    if (!second) return;
    theSecondMask.Reset();
    if (engine::Material* m = MaskMaterial(second))
        Tween::GetTween(second)->ChangeMaterialProperty(m, "_Color", m->GetColor("_Color"), engine::Color(0, 0, 0, 0),
                                                        kDimFade, true);
    Tween::GetTween(second)->InvokeDestroy(kDimFade, true);
}

void GameManager::LoadLevel(const std::string& name) {
    Reset();
    engine::GameObject* black = CreateBlackMask();
    State = GameState::TRANSITION;
    if (engine::Material* m = MaskMaterial(black)) {
        Tween* tween = Tween::GetTween(black);
        tween->ChangeMaterialProperty(m, "_Color", m->GetColor("_Color"), engine::Color(0, 0, 0, 1), kSceneWipe, true);
        tween->ChangeMaterialProperty(m, "_Cutoff", 1.0f, 0.0f, kSceneWipe, true);
    }
    OwnTween()->InvokeAction([name] { engine::SceneManager::LoadScene(name); }, kSceneWipe, true);
    Play("SCREEN_TRANSITION");
}

void GameManager::HideBlackMask(std::function<void()> callback) {
    engine::GameObject* black = theBlackMask.Get();
    if (!black) {
        if (callback) callback();
        return;
    }
    if (engine::Material* m = MaskMaterial(black)) {
        engine::Color c = m->GetColor("_Color");
        c.a = 1;
        m->SetColor("_Color", c);
        Tween* tween = Tween::GetTween(black);
        tween->ChangeMaterialProperty(m, "_Color", c, engine::Color(0, 0, 0, 0), kSceneWipe, true);
        tween->ChangeMaterialProperty(m, "_Cutoff", 0.0f, 1.0f, kSceneWipe, true);
    }
    engine::Handle<engine::GameObject> wiped = black;
    OwnTween()->InvokeAction(
        [this, wiped, callback = std::move(callback)] {
            if (engine::GameObject* gone = wiped.Get()) engine::Destroy(gone);
            // Forget it only if no newer wipe has taken its place meanwhile.
            if (theBlackMask.Get() == wiped.Get() || !theBlackMask) theBlackMask.Reset();
            if (callback) callback();
        },
        kSceneWipe, true);
}

void GameManager::Reset() {
    maskCounter = 0;
    engine::Time::SetTimeScale(1);
    engine::Screen::SetTargetFrameRate(kTargetFrameRate);
}

void GameManager::LeaveFinishedDayForMenu() {
    dayCount += 1;
    score += dailyScore;
    SaveArrows();
    SavePrefs();
    LoadLevel("_menu");
}

void GameManager::LeaveLostDayForMenu() {
    SaveArrows();
    SavePrefs();
    LoadLevel("_menu");
}

void GameManager::LeaveRunningDayForMenu() {
    if (BackgroundManager* background = BackgroundManager::GetInstance()) background->RemoveAmbient();
    FadeOut("BOSS_FIGHT", kBossMusicFade);
    FadeOut("ROTOR_LOOP", kBossMusicFade);
    SaveArrowsWithoutArrowpacks();
    LoadLevel("_menu");
}

// ---- Links to the parts built apart ----------------------------------------------------------------------

PlayState GameManager::CurrentPlayState() const {
    const auto& read = Hooks::Current().playState;
    return read ? read() : PlayState::PAUSED;
}

void GameManager::SetPlayState(PlayState state) const {
    if (const auto& write = Hooks::Current().setPlayState) write(state);
}

void GameManager::LogArrows(const char* prefix) const { engine::Log::Info(ArrowsText(prefix, ammunition)); }

void GameManager::ReportFields(engine::Fields& f) const {
    const auto templatePath = [](const engine::Template* t) { return t ? t->Path() : std::string(); };
    f("showArrowLogs", showArrowLogs)("isFirstRun", isFirstRun);
    f("score", score)("highScore", highScore)("savedHighScore", savedHighScore)("dailyScore", dailyScore);
    f("dailyLostTreasures", dailyLostTreasures)("newHighScore", newHighScore)("dayCount", dayCount);
    f("initialDayLength", initialDayLength);
    f("ammunition", ammunition)("rewAmmunition", rewAmmunition)("arrowUpgradeStatus", arrowUpgradeStatus);
    f("currentArrowType", currentArrowType)("stolenTreasures", stolenTreasures)("flies", flies)("State", State);
    f("addonCoins", addonCoins)("musicVolume", musicVolume)("sfxVolume", sfxVolume);
    f("defaultControl", defaultControl)("amountOfCoins", amountOfCoins)("violence", violence);
    f("mask", templatePath(mask))("blackMask", templatePath(blackMask))("isMaskOnScreen", isMaskOnScreen);
    f("cutoffTextureNames", cutoffTextureNames)("dailyRestarts", dailyRestarts)("maskCounter", maskCounter);
    f("scoreLabel", scoreLabel)("scoreMultiplier", scoreMultiplier)("balloonsInARow", balloonsInARow);
    f("hqEnabled", hqEnabled)("savedTimeScale", savedTimeScale)("savedState", savedState);
    f("theMask", theMask)("theSecondMask", theSecondMask)("theBlackMask", theBlackMask);
    f("_ammoAmount", _ammoAmount)("_boughtAmmoAmount", _boughtAmmoAmount)("_score", _score);
    f("_stolenTreasures", _stolenTreasures)("_flies", _flies)("bossEscaped", bossEscaped);
    // An event has no value to show: how many listen to it.
    f("afterDayStart", static_cast<int>(afterDayStart.Count()));
}

}  // namespace hamfall
