#include "engine/Application.h"

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Handle.h"
#include "engine/HttpClient.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Screen.h"
#include "engine/StateDump.h"
#include "engine/Time.h"
#include "engine/WindowEvents.h"
#include "engine/World.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

namespace engine {

namespace {
// Neither run resets this flag. If it is still set when another run starts in the same process,
// that run ends before its first step, so ClearQuit has to come first.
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

// Also serves as the closing signal of both runs, so a component can receive a pause that no
// resume follows.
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
    // Headless frames are drawn only when a picture of them is wanted, or with `draw`, to
    // measure: drawing in software costs far more than the frame itself.
    bool shot = false;
    auto saveScreenshot = [&] {
        shot = Graphics::SaveScreenshot(settings.screenshot);
        if (shot)
            Log::Info("Screenshot of frame " + std::to_string(Time::FrameCount()) + " written to " +
                      settings.screenshot);
    };
    using Clock = std::chrono::steady_clock;
    Clock::duration drawTime{};
    const int shotFrame = settings.screenshot.empty() ? -1 : settings.screenshotFrame;
    if (settings.draw || shotFrame > 0) {
        world.render = [&] {
            const bool shotNow = Time::FrameCount() == shotFrame;
            if (!settings.draw && !shotNow) return;
            const auto start = Clock::now();
            Graphics::DrawFrame();
            drawTime = Clock::now() - start;
            if (shotNow) saveScreenshot();
        };
    }
    std::ofstream times;
    if (!settings.frameTimes.empty()) {
        times.open(settings.frameTimes, std::ios::trunc);
        if (!times) {
            Log::Error("Cannot write the frame times to " + settings.frameTimes);
            return 1;
        }
        times << "frame,logic_ms,draw_ms,total_ms\n";
    }
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    char line[96];
    for (int i = 0; frames < 0 || i < frames; ++i) {
        // The script acts between frames, so a quit at a moment ends the run before that frame.
        if (script) script->BeforeFrame();
        if ((script && script->QuitRequested()) || quitRequested) break;
        drawTime = {};
        const auto start = Clock::now();
        world.Step(settings.dt);
        const auto total = Clock::now() - start;
        if (times.is_open()) {
            std::snprintf(line, sizeof line, "%d,%.4f,%.4f,%.4f\n", Time::FrameCount(), ms(total - drawTime),
                          ms(drawTime), ms(total));
            times << line;
        }
        // Without a frame count, a script without quit ends the run once all of it has happened.
        if (frames < 0 && script->Finished()) break;
    }
    world.beforeFrame = nullptr;
    world.render = nullptr;
    if (!settings.screenshot.empty() && settings.screenshotFrame <= 0) {
        Graphics::DrawFrame();
        saveScreenshot();
    }
    if (times.is_open()) {
        times.close();
        if (!times) Log::Error("Cannot write the frame times to " + settings.frameTimes);
    }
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
    // Quitting never waits on the network: whatever is still out is cancelled.
    HttpClient::ShutdownDefault();
    return !dumped || shotMissing || (!settings.frameTimes.empty() && !times) ? 1 : 0;
}

bool Application::CanWriteFrameTimes(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path path(file);
    if (fs::is_directory(path, ec)) {
        Log::Error("Cannot write the frame times to " + file + ": it is a folder");
        return false;
    }
    const fs::path folder = path.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) {
        Log::Error("Cannot write the frame times to " + file + ": no folder " + folder.string());
        return false;
    }
    if (!std::ofstream(file, std::ios::trunc)) {
        Log::Error("Cannot write the frame times to " + file);
        return false;
    }
    return true;
}

// Only the environment is consulted and no connection is tried. A variable that is set but empty
// counts as absent.
bool Application::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

int Application::RunWindowed(const WindowSettings& settings) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot start the window system: ") + SDL_GetError());
        return 1;
    }
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    // Made as a window; the events make it the whole screen when asked, as the desktop allows.
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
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
    WindowEvents events(window, renderer, settings.fullscreen);
    Input::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    Screen::SetNeverSleep(Screen::NeverSleep());

    World& world = World::Get();
    Graphics::UseRenderer(renderer);
    Audio::Open();
    world.render = [&] {
        Graphics::DrawFrame();
        SDL_RenderPresent(renderer);
        if (settings.quitAfterFirstFrame && !quitRequested) {
            // The same clock as a launcher's monotonic one, so the two can be subtracted.
            const double now =
                std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
            std::printf("first frame %.6f\n", now);
            std::fflush(stdout);
            quitRequested = true;
        }
    };
    auto last = std::chrono::steady_clock::now();
    while (!quitRequested) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (!events.Handle(e)) quitRequested = true;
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
    // The player sees the game gone at once: what follows (saving, closing the sound, which
    // lets the device play out its last buffers, and the drawing) takes its time unseen.
    SDL_HideWindow(window);
    BroadcastPause(true);
    PlayerPrefs::Save();
    HttpClient::ShutdownDefault();
    Graphics::Close();
    Audio::Close();
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace engine
