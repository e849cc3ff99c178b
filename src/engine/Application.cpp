#include "engine/Application.h"

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/StateDump.h"
#include "engine/Time.h"
#include "engine/World.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <map>
#include <vector>

namespace engine {

namespace {
bool quitRequested = false;

template <class Call>
void ForEachActiveComponent(Call call) {
    std::vector<Handle<Component>> targets;
    for (const auto& o : World::Get().Objects())
        if (o->ActiveInHierarchy() && !o->IsDestroyed())
            for (const auto& c : o->Components())
                if (c->IsActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& h : targets)
        if (Component* c = h.Get()) call(c);
}
}  // namespace

void Application::BroadcastFocus(bool focused) {
    ForEachActiveComponent([&](Component* c) { c->OnApplicationFocus(focused); });
}

void Application::BroadcastPause(bool paused) {
    ForEachActiveComponent([&](Component* c) { c->OnApplicationPause(paused); });
}

void Application::Quit() { quitRequested = true; }
bool Application::QuitRequested() { return quitRequested; }
void Application::ClearQuit() { quitRequested = false; }

int Application::RunHeadless(const HeadlessSettings& settings) {
    World& world = World::Get();
    std::optional<InputScript> script;
    if (!settings.inputFile.empty()) {
        script = InputScript::Load(settings.inputFile);
        if (!script) return 1;
    }
    int frames = settings.frames >= 0 ? settings.frames : (script ? -1 : settings.fallbackFrames);
    // Headless frames are drawn only when a picture of them is wanted: drawing in software
    // costs far more than the frame itself.
    bool shot = false;
    auto takeScreenshot = [&] {
        Graphics::DrawFrame();
        shot = Graphics::SaveScreenshot(settings.screenshot);
        if (shot)
            Log::Info("Screenshot of frame " + std::to_string(Time::FrameCount()) + " written to " +
                      settings.screenshot);
    };
    if (!settings.screenshot.empty() && settings.screenshotFrame > 0) {
        world.render = [&] {
            if (Time::FrameCount() == settings.screenshotFrame) takeScreenshot();
        };
    }
    for (int i = 0; frames < 0 || i < frames; ++i) {
        // The script acts between frames, so a quit at a moment ends the run before that frame.
        if (script) script->BeforeFrame();
        if ((script && script->QuitRequested()) || quitRequested) break;
        world.Step(settings.dt);
        // Without a frame count, a script without quit ends the run once all of it has happened.
        if (frames < 0 && script->Finished()) break;
    }
    world.beforeFrame = nullptr;
    world.render = nullptr;
    if (!settings.screenshot.empty() && settings.screenshotFrame <= 0) takeScreenshot();
    const bool shotMissing = !settings.screenshot.empty() && !shot;
    if (shotMissing && settings.screenshotFrame > Time::FrameCount()) {
        Log::Error("No screenshot was written: the run ended before frame " + std::to_string(settings.screenshotFrame));
    }
    // The dump shows the run as it ended, before the close below changes anything.
    const bool dumped = settings.dumpState.empty() || StateDump::Write(settings.dumpState);
    // Leaving is closing the game: components hear it as going to the background (and save
    // what they would then), and what is pending is saved.
    BroadcastPause(true);
    PlayerPrefs::Save();
    return !dumped || shotMissing ? 1 : 0;
}

bool Application::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

namespace {

std::string KeyName(SDL_Keycode key) {
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// Until sprites exist, the window shows every active object as a marker at its place, so
// that a scene can be watched moving.
}  // namespace

int Application::RunWindowed(const WindowSettings& settings) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start the window system: ") + SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          settings.width, settings.height, flags);
    if (!window) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        Log::Error(std::string("Cannot draw in the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    auto refreshSize = [&] {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        Screen::SetSize(w, h);
    };
    refreshSize();
    Input::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    Screen::SetNeverSleep(Screen::NeverSleep());

    // Window points to drawing pixels (they differ on HiDPI screens).
    auto toPixels = [&](int x, int y) {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        float sx = static_cast<float>(Screen::Width()) / static_cast<float>(ww);
        float sy = static_cast<float>(Screen::Height()) / static_cast<float>(wh);
        return Vector2(static_cast<float>(x) * sx, static_cast<float>(Screen::Height()) - static_cast<float>(y) * sy);
    };
    std::map<SDL_FingerID, int> fingerIds;
    auto fingerId = [&](SDL_FingerID f) {
        auto it = fingerIds.find(f);
        if (it != fingerIds.end()) return it->second;
        int id = 0;
        while (std::any_of(fingerIds.begin(), fingerIds.end(), [&](const auto& e) { return e.second == id; })) ++id;
        fingerIds[f] = id;
        return id;
    };
    auto fingerPixels = [&](float nx, float ny) {
        return Vector2(nx * static_cast<float>(Screen::Width()), (1 - ny) * static_cast<float>(Screen::Height()));
    };

    World& world = World::Get();
    Graphics::UseRenderer(renderer);
    Audio::Open();
    world.render = [&] {
        Graphics::DrawFrame();
        SDL_RenderPresent(renderer);
    };
    auto last = std::chrono::steady_clock::now();
    bool fullscreen = settings.fullscreen;
    while (!quitRequested) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT:
                    quitRequested = true;
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which != SDL_TOUCH_MOUSEID) Input::QueueMouseMove(toPixels(e.motion.x, e.motion.y));
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;
                    Input::QueueMouseMove(toPixels(e.button.x, e.button.y));
                    Input::QueueMouseButton(e.button.button == SDL_BUTTON_LEFT    ? 0
                                            : e.button.button == SDL_BUTTON_RIGHT ? 1
                                                                                  : 2,
                                            e.type == SDL_MOUSEBUTTONDOWN);
                    break;
                case SDL_FINGERDOWN:
                    Input::SetTouchSupported(true);
                    Input::QueueFingerDown(fingerId(e.tfinger.fingerId), fingerPixels(e.tfinger.x, e.tfinger.y));
                    break;
                case SDL_FINGERMOTION:
                    Input::QueueFingerMove(fingerId(e.tfinger.fingerId), fingerPixels(e.tfinger.x, e.tfinger.y));
                    break;
                case SDL_FINGERUP:
                    Input::QueueFingerUp(fingerId(e.tfinger.fingerId), fingerPixels(e.tfinger.x, e.tfinger.y));
                    fingerIds.erase(e.tfinger.fingerId);
                    break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                        fullscreen = !fullscreen;
                        SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
                    }
                    if (!e.key.repeat) Input::QueueKey(KeyName(e.key.keysym.sym), true);
                    break;
                case SDL_KEYUP:
                    Input::QueueKey(KeyName(e.key.keysym.sym), false);
                    break;
                case SDL_WINDOWEVENT:
                    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) refreshSize();
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) BroadcastFocus(true);
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) BroadcastFocus(false);
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    BroadcastPause(true);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    BroadcastPause(false);
                    break;
                default:
                    break;
            }
        }
        auto now = std::chrono::steady_clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        world.Step(std::clamp(dt, 0.0, 1.0));
        // Without vertical sync the loop would spin; the target rate spaces the frames.
        if (const int fps = Screen::TargetFrameRate(); fps > 0) {
            const auto slot = last + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                         std::chrono::duration<double>(1.0 / fps));
            const auto left = slot - std::chrono::steady_clock::now();
            if (left > std::chrono::milliseconds(1))
                SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()));
        }
    }
    world.render = nullptr;
    BroadcastPause(true);
    PlayerPrefs::Save();
    Graphics::Close();
    Audio::Close();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace engine
