/*
 * Turns the command line into one run of the game and its exit code. Help and sound export end the
 * run before the data folder is set up. After that come the log and saved preferences, the random
 * seed, the drawing surface, the services and their settings, and last the scene, which the
 * headless or windowed loop then plays. Much of this is handed on through shared statics, so a
 * stage must stay after those whose results it reads.
 */
#include "app/App.h"

#include "ads/AdManager.h"
#include "ads/AdmobBanner.h"
#include "ads/HttpMediationTransport.h"
#include "ads/LocalMediationTransport.h"
#include "analytics/Analytics.h"
#include "app/AdSettings.h"
#include "app/CommandLine.h"
#include "app/GalleryScene.h"
#include "app/LinkSettings.h"
#include "app/PhysicsGallery.h"
#include "app/Scenes.h"
#include "app/Services.h"
#include "app/autoplay/AutoPlayer.h"
#include "engine/Application.h"
#include "engine/DataDir.h"
#include "engine/GamePaths.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Reachability.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "game/Database.h"
#include "game/SoundExport.h"

#include <chrono>
#include <filesystem>
#include <iostream>

namespace hamfall {

int RunApp(int argc, char** argv) {
    // Skips the program's own name, so argc must be at least 1.
    ParseResult parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok()) {
        std::cerr << "hamfall: " << parsed.error << "\n\n" << UsageText();
        // A bad command line exits with 2; the start-up failures below exit with 1.
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::cout << UsageText();
        return 0;
    }
    if (!o.exportSounds.empty()) return SoundExport::Run(o.exportSounds);

    using namespace engine;
    // The log and analytics paths are built from this folder, so it comes first. Failing here ends
    // the run, while a log that cannot be opened only warns.
    if (!DataDir::Init(o.dataDir)) return 1;
    if (!Log::OpenFile(DataDir::File("hamfall.log"))) Log::Warning("Cannot write the log file in " + DataDir::Path());
    PlayerPrefs::OpenDefault();
    Analytics::OpenFile(DataDir::File(Analytics::kFileName));
    // A folder opens as a stream that reads nothing, so the run would go on without its script.
    std::error_code ec;
    // With an error_code, is_directory returns false instead of throwing, so a path that cannot be
    // examined passes this check.
    if (!o.inputFile.empty() && std::filesystem::is_directory(o.inputFile, ec)) {
        Log::Error("Cannot read the input script " + o.inputFile + ": it is a folder");
        return 1;
    }
    // Headless runs are repeatable: the same seed unless one is given. Windowed play varies.
    std::uint64_t seed = o.seedGiven ? o.seed
                         : o.headless
                             ? Random::kDefaultSeed
                             : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // The choice above tests seedGiven rather than a non-zero seed, so --seed 0 is a real choice.
    Random::InitState(seed);

    if (o.headless) {
        Screen::SetSize(o.width > 0 ? o.width : 1920, o.height > 0 ? o.height : 1080);
        // Checked before any frame runs, so a bad path ends the run here and not after the
        // measuring.
        if (!o.frameTimes.empty() && !Application::CanWriteFrameTimes(o.frameTimes)) return 1;
        // Drawing headless is for pictures and for measuring; the art is rasterised as scenes load.
        if ((!o.screenshot.empty() || o.draw) && !Graphics::OpenOffscreen()) return 1;
    } else if (!Application::DisplayAvailable()) {
        Log::Error(
            "No display to open a window on. Run the game headless instead, for example:\n"
            "  ./build/hamfall --headless --frames 600 --dump-state out.json");
        return 1;
    }

    SetGalleryView(o.world, o.dusk, o.wipe);
    SetGalleryPhysics(o.physics);
    InstallServices();
    AdSettings& ads = AdSettings::Current();
    // `ads` is a reference, so this fills the shared instance. The sources go from weakest to
    // strongest: the file's address yields to the environment's, and that to --services.
    ads = AdSettings::Load(GamePaths::Content(AdSettings::kFileName));
    ads.ApplyEnvironment([](const char* name) { return std::getenv(name); });
    ads.ApplyCommandLine(o.services, o.noAds, o.noInterstitials);
    // No ads means no banners either, whatever the configuration says.
    if (!ads.adsEnabled) Orvane::AdManagement::AdmobBanner::SetBannersEnabled(false);
    if (o.adsOffline) {
        // Static because AdManager::transport keeps a bare pointer, which would dangle once this
        // block ended.
        static Orvane::AdManagement::LocalMediationTransport local;
        Orvane::AdManagement::AdManager::transport = &local;
    } else {
        // The services over the web layer; without them the game plays on with no ads and the
        // tuning values in force, and the reachability probe asks the same address.
        static Orvane::AdManagement::HttpMediationTransport http;
        Orvane::AdManagement::AdManager::transport = &http;
        Orvane::AdManagement::AdManager::hasConnection = [] { return engine::Reachability::IsReachable(); };
        // The probe and the tuning address are both taken from `ads`, so the layering above must
        // be finished by now.
        engine::Reachability::SetProbeUrl(ads.serverURL);
        Database::configURL = ads.ConfigURL();
    }
    LinkSettings& link = LinkSettings::Current();
    // Reads the same services.json as the ad settings, and --services is handed to both.
    link = LinkSettings::Load(GamePaths::Content(AdSettings::kFileName));
    link.ApplyEnvironment([](const char* name) { return std::getenv(name); });
    link.ApplyCommandLine(o.services);
    // A plain assignment, so whatever `enabled` held after loading is replaced in either
    // direction.
    link.enabled = !o.noLink;
    RegisterScenes();
    std::string scene = o.scene.empty() ? std::string(kStartupScene) : o.scene;
    // The scene is found by name, so registration comes before it; a scene that does not load ends
    // the run.
    if (!SceneManager::LoadSceneNow(scene)) return 1;
    if (o.autoplay) AutoPlayer::Enable();

    if (o.headless) {
        Application::HeadlessSettings h;
        h.frames = o.frames;
        // Passed beside `frames`, which is still -1 when --frames was not given.
        h.fallbackFrames = Options::kDefaultFrames;
        h.dt = o.dt;
        h.inputFile = o.inputFile;
        h.dumpState = o.dumpState;
        h.screenshot = o.screenshot;
        h.screenshotFrame = o.screenshotFrame;
        h.draw = o.draw;
        h.frameTimes = o.frameTimes;
        return Application::RunHeadless(h);
    }
    Application::WindowSettings w;
    // Zero means --size was not given, and the window settings keep their own default.
    if (o.width > 0) w.width = o.width;
    if (o.height > 0) w.height = o.height;
    w.fullscreen = o.fullscreen;
    w.quitAfterFirstFrame = o.quitAfterFirstFrame;
    return Application::RunWindowed(w);
}

}  // namespace hamfall
