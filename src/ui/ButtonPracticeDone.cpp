#include "ui/ButtonPracticeDone.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "game/GameManager.h"
#include "game/PlayState.h"
#include "game/Spawn.h"
#include "ui/CommandHooks.h"
#include "ui/CommandPatterns.h"

namespace hamfall {

void ButtonPracticeDone::OnButtonPress() {
    if (CommandPatterns::PanelUp()) return;
    GameManager* gm = GameManager::GetInstance();
    if (engine::GameObject::Find("Cheerleader")) {
        // The restarted day begins with a full dragon.
        GameManager::DestroyGarbage(engine::GameObject::FindGameObjectsWithTag("fly"));
        GameManager::DragonFliesSet().Invoke(kFliesAfterPractice);
        if (gm) gm->SetFliesAfterPracticing(kFliesAfterPractice);
        if (const auto& kill = CommandHooks::Current().killDragonAnim) kill();
    }
    const Spawn* spawner = Spawn::GetInstance();
    const bool gunPractice = spawner && spawner->currentPlayState == PlayState::PRACTICE_GUN;
    const CommandHooks& command = CommandHooks::Current();
    if (gunPractice && command.setPracticeEndTime) {
        command.setPracticeEndTime(engine::Time::RealtimeSinceStartup());
        if (command.reportPracticePoppedBalloons) command.reportPracticePoppedBalloons();
    }
    if (!gm) {
        engine::Log::Warning("No GameManager: the end of the practice is skipped");
        return;
    }
    if (gunPractice) {
        gm->SetHelpPanelStatus(kGunPracticeFlag, 1);
        StartCoroutine(ActionWithAd());
    } else {
        gm->SetHelpPanelStatus(kFluffyPracticeFlag, 1);
        CommandPatterns::RestartDayCounted(*gm, false, false);
    }
}

engine::Routine ButtonPracticeDone::ActionWithAd() {
    CommandPatterns::ShowPanel(kControlHelpPanel);
    while (CommandPatterns::PanelUp()) co_await engine::NextFrame();
    // Not a restart of the day the player chose: the count stays.
    if (GameManager* gm = GameManager::GetInstance()) CommandPatterns::RestartDayCounted(*gm, false, false);
}

}  // namespace hamfall
