#include "engine/ProcessState.h"

#include "engine/AnimationClip.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/DataDir.h"
#include "engine/GamePaths.h"
#include "engine/Graphics.h"
#include "engine/HttpClient.h"
#include "engine/Installed.h"
#include "engine/Log.h"
#include "engine/ParticlePool.h"
#include "engine/ParticleRandom.h"
#include "engine/PlayerPrefs.h"
#include "engine/Reachability.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/SecretStore.h"
#include "engine/SpriteCollection.h"
#include "engine/TextLabel.h"
#include "engine/World.h"

namespace engine {

void ResetProcessState() {
    // The objects go first: their OnDestroy may still reach the store, the sound or the pool.
    ParticlePool::Reset();
    World::Reset();
    // Requests of the last run end here, their callbacks unrun: nothing they would touch is left.
    HttpClient::ShutdownDefault();
    Reachability::Reset();
    SecretStore::Reset();
    SceneManager::UnregisterAll();
    Resources::Clear();
    ParticleRandom::ResetSeeds();
    PlayerPrefs::Close();
    Audio::Close();
    // Sprites and labels hold textures of the device: they go before it.
    AnimationLibrary::UnloadAll();
    SpriteCollection::UnloadAll();
    TextLabel::ResetShared();
    Graphics::Reset();
    Screen::Reset();
    Application::ClearQuit();
    DataDir::Reset();
    GamePaths::Reset();
    Log::Reset();
    // Last: the objects' OnDestroy above may still have asked an installed service.
    UninstallAll();
}

}  // namespace engine
