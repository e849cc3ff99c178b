#pragma once

#include <cstdint>
#include <string>

namespace engine {

/// How a run goes: the frame loop around the world, in a window or headless.
class Application {
public:
    struct HeadlessSettings {
        int frames = -1;  // -1: until the script quits, or `fallbackFrames` without a script
        int fallbackFrames = 600;
        double dt = 1.0 / 60.0;
        std::string inputFile;
        std::string dumpState;
        std::string screenshot;    // a PNG of one drawn frame (needs Graphics open)
        int screenshotFrame = -1;  // the frame number to draw; -1: the last
        bool draw = false;         // every frame drawn offscreen, as in a window (needs Graphics open)
        std::string frameTimes;    // a CSV of each frame's times on the wall clock; empty: none
    };
    struct WindowSettings {
        int width = 1280;
        int height = 720;
        bool fullscreen = false;
        std::string title = "Hamfall";
        // Prints "first frame <seconds>" on the monotonic clock once the first frame is on
        // screen, and quits: launch-time measurements.
        bool quitAfterFirstFrame = false;
    };

    /// Checks that the frame times can be written to `file` (its folder exists, it is no folder)
    /// before a run starts; false with an error line naming the file.
    static bool CanWriteFrameTimes(const std::string& file);
    /// Runs frames on the virtual clock. Returns the process exit code.
    static int RunHeadless(const HeadlessSettings& settings);
    /// Opens a window and runs frames on the real clock until it is closed. Returns the exit
    /// code; 1 with an error line when no window can be opened.
    static int RunWindowed(const WindowSettings& settings);
    /// True when a display is there to open a window on.
    static bool DisplayAvailable();

    /// Tells every active component that the application gained or lost focus, or was paused.
    static void BroadcastFocus(bool focused);
    static void BroadcastPause(bool paused);
    /// Asks the run to end after the current frame (the window's close, a quit command).
    static void Quit();
    static bool QuitRequested();
    /// Forgets a quit request (a new run in the same process).
    static void ClearQuit();
};

}  // namespace engine
