#include "progress/GameOverPanel.h"

#include "analytics/Analytics.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "game/GameManager.h"
#include "progress/LostTreasureDisplay.h"
#include "ui/CommandPatterns.h"

namespace hamfall {

const char* GameOverPanel::ReasonFor(int stolenTreasures) {
    // Every other loss is a ship that got away (the final boss flees without taking treasures).
    return stolenTreasures == LostTreasureDisplay::kTreasures ? kAllTreasuresStolen : kShipEscaped;
}

void GameOverPanel::Awake() {
    PanelsBase::Awake();
    _timeAtCurrentFrame = _timeAtLastFrame = engine::Time::RealtimeSinceStartup();
    animSpeed = 0.5f;
    visibleDestPos = {0, 0, -270};
    hiddenDestPos = {0, -1100, -270};
    scaleToVisible = {1, 1, 1};
    scaleToHidden = {0.1f, 0.1f, 0.1f};

    GameManager* gm = GameManager::GetInstance();
    if (engine::TextLabel* reason = label.Get()) {
        reason->SetText(ReasonFor(gm ? gm->GetStolenTreasures() : 0));
        reason->Commit();
    } else {
        engine::Log::Error("GameOverPanel '" + Name() + "' has no reason label");
    }
    if (gm) {
        gm->SetGameOverType(false);
        // Read before this: the reason needs the treasures as the day lost them. The restart
        // itself is counted by the restart button, not here.
        CommandPatterns::RestartDayCounted(*gm, true, false);
    } else {
        engine::Log::Warning("GameOverPanel: no GameManager; the day is not put back to its start");
    }
    counterValue = 0;
    if (engine::TextLabel* coins = coinLabel.Get()) {
        coins->SetText("0");
        coins->Commit();
    }
    if (gm) gm->ResetAddonCoins();
}

void GameOverPanel::Start() {
    const GameManager* gm = GameManager::GetInstance();
    Analytics::Log(engine::Format("day{0}_failed", gm ? gm->GetDayCount() : 0));
}

void GameOverPanel::Update() {
    _timeAtCurrentFrame = engine::Time::RealtimeSinceStartup();
    deltaTime = _timeAtCurrentFrame - _timeAtLastFrame;
    _timeAtLastFrame = _timeAtCurrentFrame;
    // As on the day summary: stars on game time get the rest of the real time from here.
    const float held = deltaTime - engine::Time::DeltaTime();
    if (engine::GameObject* stars = cStars.Get(); stars && held > 0)
        for (engine::ParticleSystem* s : stars->GetComponentsInChildren<engine::ParticleSystem>(true))
            s->Simulate(held);
}

void GameOverPanel::OnDestroy() {
    if (engine::GameObject* stars = cStars.Get()) {
        for (engine::ParticleSystem* s : stars->GetComponentsInChildren<engine::ParticleSystem>(true)) s->Stop();
        engine::Destroy(stars);
    }
    cStars.Reset();
    fallingStars.Reset();
}

void GameOverPanel::ReportFields(engine::Fields& f) const {
    f("reason", label ? label->Text() : "")("coinLabel", coinLabel ? coinLabel->Text() : "")(
        "counterValue", counterValue)("deltaTime", deltaTime);
}

}  // namespace hamfall
