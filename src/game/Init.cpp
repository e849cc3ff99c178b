#include "game/Init.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"

namespace hamfall {

void Init::Start() { StartCoroutine(StartTheGame()); }

const char* Init::NextScene() {
    return engine::PlayerPrefs::GetInt(PrefKeys::veryFirstRun, 0) != 0 ? "_menu" : "_cartoon";
}

engine::Routine Init::StartTheGame() {
    co_await engine::NextFrame();
    // The manager loads the saved game; nothing may run before it is there.
    while (!GameManager::GetInstance()) co_await engine::NextFrame();
    const char* next = NextScene();
    engine::Log::Info(std::string("Init: starting in ") + next);
    engine::SceneManager::LoadScene(next);
}

}  // namespace hamfall
