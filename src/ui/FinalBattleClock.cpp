/*
 * Writes the remaining battle time into a label each frame, from the day count and the spawn
 * clock. Without a label nothing happens; without either manager, or before the final day, the
 * label is switched off.
 */
#include "ui/FinalBattleClock.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/TextLabel.h"
#include "game/DayNumbers.h"
#include "game/GameManager.h"
#include "game/Spawn.h"

#include <algorithm>
#include <cmath>

namespace hamfall {

std::string FinalBattleClock::Countdown(float seconds) {
    // Negative time is held at 0. For example 61.2 rounds up to 62, which gives "1:02".
    const int whole = static_cast<int>(std::ceil(std::max(seconds, 0.0f)));
    const int s = whole % 60;
    return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

void FinalBattleClock::Start() {
    if (!label) label = GetGameObject().GetComponent<engine::TextLabel>();
    Update();
}

void FinalBattleClock::Update() {
    engine::TextLabel* l = label.Get();
    if (!l) return;
    const GameManager* gm = GameManager::GetInstance();
    const Spawn* spawn = Spawn::GetInstance();
    const bool shown = gm && spawn && gm->GetDayCount() >= kFinalDay;
    l->SetEnabled(shown);
    if (!shown) return;
    const std::string text = "Final battle  " + Countdown(spawn->finalBossTime - spawn->elapsedTime);
    // Countdown() changes once a second, so frames in between leave the label alone.
    if (text != l->Text()) l->SetText(text);
}

void FinalBattleClock::ReportFields(engine::Fields& f) const { f("label", label); }

}  // namespace hamfall
