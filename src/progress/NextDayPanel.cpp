/*
 * Counts up the five result lines of a finished day and pays the coins earned by score. Awake
 * fixes the targets from the game and achievement managers and starts DisplayLabels, which runs
 * ChangeCounterValue for one line at a time and waits on itemDisplayFinished in between. Update
 * has to keep running meanwhile: it moves _timeAtCurrentFrame, the clock that the count and its
 * ticks read. Payment does not wait for the count: a press on Menu or Next calls GiveTheDailyCoins
 * whatever line is running.
 */
#include "progress/NextDayPanel.h"

#include "analytics/Analytics.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/NumberFormat.h"
#include "engine/ParticleSystem.h"
#include "engine/Resources.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "progress/AchievementManager.h"
#include "ui/BasicButton.h"
#include "ui/PanelManager.h"
#include "ui/PanelTitle.h"

#include <cmath>
#include <string>

namespace hamfall {

namespace {

// Nearest whole number, halves to even; in double, so large scores stay exact.
int RoundToEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Null stars give an empty list, so callers can loop without a check.
std::vector<engine::ParticleSystem*> SystemsOf(engine::GameObject* stars) {
    return stars ? stars->GetComponentsInChildren<engine::ParticleSystem>(true)
                 : std::vector<engine::ParticleSystem*>{};
}

}  // namespace

// A score of 12 gives 2.4 and so 2 coins; 13 gives 2.6 and so 3.
int NextDayPanel::CoinsForScore(int dailyScore) { return RoundToEven(dailyScore * kCoinsPerPoint); }

void NextDayPanel::Awake() {
    PanelsBase::Awake();
    cStars.Reset();
    fallingStars.Reset();
    dailyCoins = 0;
    coinsPaid = false;
    // The callback holds a handle, not `this`, and looks the panel up at the press; once the panel
    // is gone it does nothing.
    engine::Handle<NextDayPanel> self(this);
    const auto pay = [self] {
        if (NextDayPanel* p = self.Get()) p->GiveTheDailyCoins();
    };
    // A restarted day pays nothing, so the restart button gets no callback.
    for (const auto* button : {&homeButton, &nextButton}) {
        BasicButton* b = button->Get() ? button->Get()->GetComponent<BasicButton>() : nullptr;
        if (b)
            b->SetCallback(pay);
        else
            engine::Log::Error("NextDayPanel '" + Name() + "' lacks its Menu or Next button; it cannot pay the day");
    }

    // Equal stamps keep the first deltaTime down to the time since Awake instead of the time since
    // startup.
    _timeAtCurrentFrame = _timeAtLastFrame = engine::Time::RealtimeSinceStartup();
    targetValues.fill(0);

    const float r = PanelManager::SizeRatio();
    animSpeed = 0.5f;
    visibleDestPos = {0, 0, -270};
    hiddenDestPos = {0, -1100, -270};
    scaleToVisible = {r, r, 1};
    scaleToHidden = {0.1f, 0.1f, 0.1f};

    GameManager* gm = GameManager::GetInstance();
    const int dailyScore = gm ? gm->GetDailyScore() : 0;
    const int addonCoins = gm ? gm->GetAddonCoins() : 0;
    // Kept apart from the addon coins: the last line shows the sum of both, but GiveTheDailyCoins
    // adds this part alone.
    dailyCoins = CoinsForScore(dailyScore);
    engine::Log::Info("daily score: " + std::to_string(dailyScore));
    engine::Log::Info("daily coins: " + std::to_string(dailyCoins));
    engine::Log::Info("addon coins: " + std::to_string(addonCoins));
    engine::Log::Info("total coins: " + std::to_string(dailyCoins + addonCoins));

    const AchievementManager* achievements = AchievementManager::GetInstance();
    // The order must match `items` and `labels`, which share the index. A missing manager counts
    // as 0.
    targetValues = {gm ? gm->GetDailyLostTreasures() : 0, achievements ? achievements->GetDailyBalloons() : 0,
                    achievements ? achievements->GetDailyPigs() : 0, dailyScore, dailyCoins + addonCoins};

    for (int i = 0; i < kLines; ++i) SetLineDepth(i, kLineHiddenZ);

    if (engine::TextLabel* title = titleLabel.Get()) {
        title->SetText("stats for day " + std::to_string((gm ? gm->GetDayCount() : 0) + 1) + "/40");
        PanelTitle::Apply(*title, PanelTitle::kRibbonRoom);
    }

    if (gm) {
        gm->ToggleScoreLabel(true);
        // Comes after addonCoins was read above; resetting earlier would drop them from the coins
        // line.
        gm->ResetAddonCoins();
    }
    StartCoroutine(DisplayLabels());
}

void NextDayPanel::Start() {
    const GameManager* gm = GameManager::GetInstance();
    // Uses the day count as it is, while the title adds one: a count of 4 logs day4_finished under
    // "stats for day 5/40".
    Analytics::Log(engine::Format("day{0}_finished", gm ? gm->GetDayCount() : 0));
}

void NextDayPanel::Update() {
    _timeAtCurrentFrame = engine::Time::RealtimeSinceStartup();
    deltaTime = _timeAtCurrentFrame - _timeAtLastFrame;
    _timeAtLastFrame = _timeAtCurrentFrame;
    // The stars advance themselves by game time, which the pause holds at 0; the panel gives
    // them the rest, so they run on real time whatever the time scale.
    const float held = deltaTime - engine::Time::DeltaTime();
    // In a pause, a real frame of 0.02 s with a game delta of 0 moves the stars by 0.02 s. When
    // game time keeps up with real time nothing is left to add.
    if (held > 0)
        for (engine::ParticleSystem* s : SystemsOf(cStars.Get())) s->Simulate(held);
}

void NextDayPanel::OnDestroy() {
    if (engine::GameObject* stars = cStars.Get()) engine::Destroy(stars);
    cStars.Reset();
    fallingStars.Reset();
    if (GameManager* gm = GameManager::GetInstance()) gm->ToggleScoreLabel(false);
}

void NextDayPanel::GiveTheDailyCoins() {
    if (coinsPaid) return;
    GameManager* gm = GameManager::GetInstance();
    // coinsPaid stays false here, so a later call can still pay.
    if (!gm) {
        engine::Log::Warning("NextDayPanel: no GameManager to pay " + std::to_string(dailyCoins) + " coins to");
        return;
    }
    // Set before the coins are added, so a call arriving during AddCoins pays nothing more.
    coinsPaid = true;
    gm->AddCoins(dailyCoins);
}

engine::Routine NextDayPanel::DisplayLabels() {
    for (int i = 0; i < kLines; ++i) {
        counterValue = 0;
        SetLineDepth(i, kLineShownZ);
        engine::TextLabel* label = labels[static_cast<std::size_t>(i)].Get();
        // A line without a count shows 0 and the loop goes straight on, so several such lines in a
        // row appear in the same frame.
        if (targetValues[static_cast<std::size_t>(i)] < 1) {
            UpdateTheLabel(label, 0);
            continue;
        }
        if (label) PlayStarsAt(*label);
        // Cleared before the wait below, or the flag left by the previous line would end it at
        // once.
        itemDisplayFinished = false;
        StartCoroutine(ChangeCounterValue(0, i, true, _timeAtCurrentFrame + kChimeInterval));
        while (!itemDisplayFinished) co_await engine::NextFrame();
        StopStars();
    }
    StopStars();
}

engine::Routine NextDayPanel::ChangeCounterValue(int startValue, int i, bool unscaledTime, float chimeTime) {
    itemDisplayFinished = false;
    const std::size_t line = static_cast<std::size_t>(i);
    const int target = targetValues[line];
    // The panel's own clock for real time: Update has moved it before the routines run.
    const auto now = [this, unscaledTime] { return unscaledTime ? _timeAtCurrentFrame : engine::Time::ScaledTime(); };
    const float began = now();
    // t is the share of kCountTime that has passed. For a target of 37, after 0.25 s t is 0.5 and
    // 18.5 is shown as 18; the exact target is written after the loop.
    for (float t = 0; t < 1; t = (now() - began) / kCountTime) {
        counterValue = RoundToEven(startValue + static_cast<double>(target - startValue) * t);
        UpdateTheLabel(labels[line].Get(), counterValue);
        // Ticks follow the panel's real clock even when the count runs on scaled time. At 60
        // frames a second a tick comes on every fourth frame, the first one past 0.06 s.
        if (_timeAtCurrentFrame > chimeTime) {
            if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound("SCORE_COUNTER", false);
            chimeTime = _timeAtCurrentFrame + kChimeInterval;
        }
        co_await engine::NextFrame();
    }
    // No co_await follows, so the target is on the label before DisplayLabels can resume.
    itemDisplayFinished = true;
    counterValue = target;
    UpdateTheLabel(labels[line].Get(), target);
}

void NextDayPanel::UpdateTheLabel(engine::TextLabel* label, int value) {
    if (!label) return;
    label->SetText(engine::FormatNumber(value, "N0"));
    label->Commit();
}

void NextDayPanel::PlayStarsAt(engine::TextLabel& label) {
    // One set of stars serves the whole count and moves from label to label.
    if (!cStars && particleEffect) {
        cStars = engine::Instantiate(particleEffect, label.GetTransform().Position(), {0, 0, 0});
        // The panel drives them on real time (Update); their own clock must stay on game time.
        for (engine::ParticleSystem* s : SystemsOf(cStars.Get())) s->settings.useUnscaledTime = false;
        const auto systems = SystemsOf(cStars.Get());
        fallingStars = systems.empty() ? nullptr : systems.front();
    }
    engine::GameObject* stars = cStars.Get();
    if (!stars) return;
    stars->GetTransform().SetPosition(label.GetTransform().Position());
    stars->GetTransform().SetParent(&label.GetTransform());
    // Set after the parenting, because the depth is measured from the label.
    stars->GetTransform().SetLocalPosition({0, 0, kStarsZ});
    for (engine::ParticleSystem* s : SystemsOf(stars)) s->Play();
}

void NextDayPanel::StopStars() {
    for (engine::ParticleSystem* s : SystemsOf(cStars.Get())) s->Stop();
}

void NextDayPanel::SetLineDepth(int i, float z) {
    engine::GameObject* item = items[static_cast<std::size_t>(i)].Get();
    if (!item) return;
    // Keeps x and y, so a line changes depth without leaving its place in the layout.
    engine::Vector3 p = item->GetTransform().LocalPosition();
    p.z = z;
    item->GetTransform().SetLocalPosition(p);
}

void NextDayPanel::ReportFields(engine::Fields& f) const {
    std::vector<int> targets(targetValues.begin(), targetValues.end());
    std::vector<std::string> shown;
    for (const auto& l : labels) shown.push_back(l ? l->Text() : "");
    f("dailyCoins", dailyCoins)("counterValue", counterValue)("targetValues", targets)("labels", shown)(
        "itemDisplayFinished", itemDisplayFinished)("coinsPaid", coinsPaid)("stars", cStars.Get() != nullptr)(
        "starsPlaying", fallingStars && fallingStars->IsPlaying())("deltaTime", deltaTime);
}

}  // namespace hamfall
