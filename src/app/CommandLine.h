#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hamfall {

/// What the command line asked for.
struct Options {
    bool headless = false;
    bool fullscreen = false;
    int frames = -1;  // headless: -1 runs until the input script quits (or kDefaultFrames without one)
    double dt = 1.0 / 60.0;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    std::string scene;
    std::string inputFile;
    std::string dumpState;
    int width = 0;
    int height = 0;
    std::string screenshot;
    int screenshotFrame = -1;  // -1: the last frame
    std::string exportSounds;
    int world = 1;          // the gallery's world
    float dusk = 0;         // the gallery's time of day, 0 (morning) to 1 (dusk)
    float wipe = -1;        // the gallery's black wipe at this cut-off; -1: none
    bool physics = false;   // the gallery's physics playground instead of a world
    bool autoplay = false;  // the game plays itself
    std::string services;   // base address of the web services (the local emulator); empty: the settings file's
    bool noAds = false;
    bool noInterstitials = false;      // the free-coins video stays
    bool adsOffline = false;           // the ads' configuration from inside the game, no service asked
    bool noLink = false;               // no reward platform link: nothing offered, nothing asked
    bool draw = false;                 // headless: draw every frame offscreen, as a window would
    std::string frameTimes;            // headless: a CSV of each frame's logic, drawing and total time
    bool quitAfterFirstFrame = false;  // windowed: quit once the first frame is presented
    bool help = false;

    static constexpr int kDefaultFrames = 600;
};

/// The result of parsing: options, or the error to show (with the usage text).
struct ParseResult {
    Options options;
    std::string error;
    bool ok() const { return error.empty(); }
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace hamfall
