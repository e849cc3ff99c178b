#pragma once

#include "engine/Event.h"

#include <functional>
#include <string>

namespace engine {

/// Scenes are builders registered by name. Loading one (at the end of the frame in which it is
/// asked for) destroys every object not marked to survive scene loads, builds the new scene,
/// wakes it, and raises `sceneLoaded`.
class SceneManager {
public:
    using Builder = std::function<void()>;

    static void Register(const std::string& name, Builder builder);
    static bool IsRegistered(const std::string& name);
    /// Asks for `name` to be loaded at the end of this frame; an unknown name logs an error.
    static void LoadScene(const std::string& name);
    /// Loads `name` at once, between frames (start-up and tests).
    static bool LoadSceneNow(const std::string& name);
    static const std::string& ActiveSceneName();
    static Event<const std::string&>& SceneLoaded();

    /// The world calls this at the end of every frame.
    static void LoadPendingScene();
    /// Forgets the active scene and any pending load; registrations stay.
    static void ResetState();
    /// Forgets every registration as well (a builder may hold on to what made it).
    static void UnregisterAll();
};

}  // namespace engine
