#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A store on a file in its own temp folder, removed afterwards.
class BenchStore {
public:
    BenchStore() {
        dir = (fs::temp_directory_path() / "hamfall-prefs-bench-XXXXXX").string();
        if (!::mkdtemp(dir.data())) {
            dir.clear();
            return;
        }
        engine::Log::SetEchoToStderr(false);
        open = engine::PlayerPrefs::Open(dir + "/" + engine::PlayerPrefs::kFileName);
    }
    ~BenchStore() {
        engine::PlayerPrefs::Close();
        if (!dir.empty()) fs::remove_all(dir);
        engine::Log::SetEchoToStderr(true);
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    bool open = false;

private:
    std::string dir;
};

std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    for (int i = 0; i < 200; ++i) keys.push_back("progress.level" + std::to_string(i) + ".best");
    return keys;
}

// A third each of ints, floats and strings, all different from the round before.
void SetRound(const std::vector<std::string>& keys, int round) {
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
        if (i % 3 == 0) engine::PlayerPrefs::SetInt(keys[i], round * 1000 + i);
        if (i % 3 == 1) engine::PlayerPrefs::SetFloat(keys[i], static_cast<float>(round) + 0.5f);
        if (i % 3 == 2) engine::PlayerPrefs::SetString(keys[i], "round " + std::to_string(round));
    }
}

// One Save of 200 changed keys: a settings screen plus a level's progress, saved between levels,
// so it must stay far below a visible hitch.
void BM_SaveOf200ChangedKeys(benchmark::State& state) {
    BenchStore store;
    if (!store.open) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const std::vector<std::string> keys = Keys();
    int round = 0;
    SetRound(keys, round);
    engine::PlayerPrefs::Save();
    for (auto _ : state) {
        SetRound(keys, ++round);
        if (!engine::PlayerPrefs::Save()) {
            state.SkipWithError("Save failed");
            break;
        }
    }
}

// The slower path: every key is new to the file (first run, or after a reset).
void BM_SaveOf200NewKeysAfterDeleteAll(benchmark::State& state) {
    BenchStore store;
    if (!store.open) {
        state.SkipWithError("cannot open the store");
        return;
    }
    const std::vector<std::string> keys = Keys();
    int round = 0;
    for (auto _ : state) {
        engine::PlayerPrefs::DeleteAll();
        SetRound(keys, ++round);
        if (!engine::PlayerPrefs::Save()) {
            state.SkipWithError("Save failed");
            break;
        }
    }
}

// Real time: much of the cost is the sync at commit, which CPU time does not see.
BENCHMARK(BM_SaveOf200ChangedKeys)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveOf200NewKeysAfterDeleteAll)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
