#include "game/SoundExport.h"

#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace hamfall {
namespace {

namespace fs = std::filesystem;

// The export renders on several worker threads, each of which stores its sounds in the cache.
// With the cache folder not yet looked up (as when the game starts with --export-sounds), the
// first lookups happen on the workers at once: they must find one folder, and every sound must
// be both written and cached. (A ThreadSanitizer build reports the race this guards against.)
TEST(SoundExport, WorkersShareTheCacheFolderFoundOnce) {
    const fs::path dir = hamfall::testing::MakeTestFolder("hamfall-export");
    // The test main gives every test its own HAMFALL_CACHE_DIR and a cache folder not looked up.
    const char* cacheEnv = std::getenv("HAMFALL_CACHE_DIR");
    ASSERT_TRUE(cacheEnv);
    const fs::path cache = cacheEnv;
    std::string sounds = R"({"sounds": [)";
    constexpr int kSounds = 24;
    for (int i = 0; i < kSounds; ++i) {
        sounds += (i ? "," : "") + std::string(R"({"id": "S)") + std::to_string(i) + R"(", "group": "SFX", "seed": )" +
                  std::to_string(i + 1) + R"(, "layers": [{"wave": "noise", "duration": 0.01}]})";
    }
    sounds += "]}";
    std::ofstream(dir / "sounds.json") << sounds;

    engine::Log::SetEchoToStderr(false);
    const int exitCode = SoundExport::Run((dir / "wav").string(), (dir / "sounds.json").string());
    engine::Log::SetEchoToStderr(true);
    ASSERT_EQ(exitCode, 0);
    EXPECT_EQ(engine::GamePaths::CacheDir(), cache.string());
    int wavs = 0, cached = 0;
    for (const auto& e : fs::directory_iterator(dir / "wav")) wavs += e.path().extension() == ".wav";
    for (const auto& e : fs::directory_iterator(cache / "sounds")) cached += e.path().extension() == ".pcm";
    EXPECT_EQ(wavs, kSounds);
    EXPECT_EQ(cached, kSounds);
}

}  // namespace
}  // namespace hamfall
