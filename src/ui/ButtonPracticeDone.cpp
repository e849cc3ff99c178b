/*
 * Ends a practice and hands over to the real day by one of two paths. The press clears the flies
 * if a "Cheerleader" object is found, announces the end of a gun practice and stores the
 * practice's flag. The dragon path then restarts the day at once, while the gun path leaves that
 * to a coroutine that waits for the help panel to close.
 */
#include "ui/ButtonPracticeDone.h"

#include "combat/Fluffy.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "game/GameManager.h"
#include "game/PlayState.h"
#include "game/Spawn.h"
#include "ui/CommandPatterns.h"

namespace hamfall {

engine::Event<float>& ButtonPracticeDone::GunPracticeEnded() {
    static engine::Event<float> e;
    return e;
}

void ButtonPracticeDone::OnButtonPress() {
    if (CommandPatterns::PanelUp()) return;
    GameManager* gm = GameManager::GetInstance();
    if (engine::GameObject::Find("Cheerleader")) {
        // The restarted day begins with a full dragon.
        GameManager::DestroyGarbage(engine::GameObject::FindGameObjectsWithTag("fly"));
        GameManager::DragonFliesSet().Invoke(kFliesAfterPractice);
        if (gm) gm->SetFliesAfterPracticing(kFliesAfterPractice);
        if (Fluffy* dragon = Fluffy::GetInstance()) dragon->KillAnim();
    }
    const Spawn* spawner = Spawn::GetInstance();
    const bool gunPractice = spawner && spawner->currentPlayState == PlayState::PRACTICE_GUN;
    // Sent before the manager check, so listeners hear of the end even when the rest is skipped.
    if (gunPractice) GunPracticeEnded().Invoke(engine::Time::RealtimeSinceStartup());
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
    // Without a panel manager nothing is shown and PanelUp is false, so the day restarts at once.
    CommandPatterns::ShowPanel(kControlHelpPanel);
    while (CommandPatterns::PanelUp()) co_await engine::NextFrame();
    // Not a restart of the day the player chose: the count stays.
    if (GameManager* gm = GameManager::GetInstance()) CommandPatterns::RestartDayCounted(*gm, false, false);
}

}  // namespace hamfall
