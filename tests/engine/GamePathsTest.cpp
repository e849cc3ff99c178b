// The sound export's worker threads ask for the game's folders while nothing has chosen them yet.
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(GamePaths, ThreadsAskingFirstAllGetTheOneChoiceFoundOnce) {
    const fs::path folder = hamfall::testing::MakeTestFolder("hamfall-game-paths");
    // A root without content/ is logged each time it is chosen: once, when it is found once.
    const std::string root = (folder / "bare").string();
    fs::create_directories(root);
    const char* oldRoot = std::getenv("HAMFALL_ROOT");
    // Copied before setenv runs, as that may invalidate the pointer getenv gave.
    const std::string savedRoot = oldRoot ? oldRoot : "";
    ::setenv("HAMFALL_ROOT", root.c_str(), 1);
    ::setenv("HAMFALL_CACHE_DIR", (folder / "cache").c_str(), 1);
    Log::SetEchoToStderr(false);

    // A race shows only now and then, so the first asking is repeated twenty times, each after a
    // Reset that forgets the choice.
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        GamePaths::Reset();
        LogCapture log;
        constexpr int kThreads = 8;
        // Sized in advance, and each thread writes only its own element, so the results need no
        // lock.
        std::vector<std::string> roots(kThreads), caches(kThreads);
        std::atomic<int> ready = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < kThreads; ++i) {
            threads.emplace_back([&, i] {
                // Each thread reports in and then waits for all eight, so the first calls to Root
                // and CacheDir come as close together as possible.
                ++ready;
                while (ready < kThreads) std::this_thread::yield();
                roots[i] = GamePaths::Root();
                caches[i] = GamePaths::CacheDir();
            });
        }
        for (std::thread& t : threads) t.join();
        for (int i = 0; i < kThreads; ++i) {
            EXPECT_EQ(roots[i], root);
            EXPECT_EQ(caches[i], (folder / "cache").string());
        }
        int warnings = 0;
        for (const LogLine& l : log.Lines())
            if (l.text == "HAMFALL_ROOT=" + root + " holds no content/ folder") ++warnings;
        // Two threads each making the choice would log the missing content/ folder twice.
        EXPECT_EQ(warnings, 1);
    }

    if (oldRoot)
        ::setenv("HAMFALL_ROOT", savedRoot.c_str(), 1);
    else
        ::unsetenv("HAMFALL_ROOT");
    // Drops the temporary choice, so the next caller finds the root from the restored variable.
    GamePaths::Reset();
    Log::SetEchoToStderr(true);
}

}  // namespace
}  // namespace engine
