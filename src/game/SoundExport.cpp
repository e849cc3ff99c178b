/*
 * Renders every listed sound on several threads, then writes the WAV files one after another on
 * the calling thread. The entry list owns the clips for the whole run; the workers see it through
 * a sorted list of pointers and share one atomic counter. Rendering has to be joined before
 * writing starts, because both stages ask the same clips for their samples.
 */
#include "game/SoundExport.h"

#include "engine/AudioClip.h"
#include "engine/Format.h"
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "engine/SynthBank.h"
#include "engine/WavWriter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

namespace hamfall {

int SoundExport::Run(const std::string& dir) { return Run(dir, engine::GamePaths::Content("sounds.json")); }

int SoundExport::Run(const std::string& dir, const std::string& soundsFile) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec || !fs::is_directory(dir)) {
        engine::Log::Error("Cannot make the folder " + dir + (ec ? ": " + ec.message() : std::string()));
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    std::vector<engine::SynthBank::Entry> entries = engine::SynthBank::Load(soundsFile);
    if (entries.empty()) {
        engine::Log::Error("No sounds to export from " + soundsFile);
        return 1;
    }

    // The longest clips first, spread over the cores: the loops dominate the time.
    std::vector<const engine::SynthBank::Entry*> order;
    // These point into `entries`, so that vector must not grow or shrink while `order` is in use.
    for (const auto& e : entries) order.push_back(&e);
    std::stable_sort(order.begin(), order.end(),
                     [](auto* a, auto* b) { return a->clip->Length() > b->clip->Length(); });
    // The cache folder is found before the workers start, so none of them looks for it.
    engine::GamePaths::CacheDir();
    // Each `next++` hands out an index once, so no clip goes to two workers; a worker stops at its
    // first index past the end.
    std::atomic<std::size_t> next{0};
    // hardware_concurrency may return 0 when the count is unknown, which becomes one worker; 16
    // cores give 8.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w)
        threads.emplace_back([&] {
            for (std::size_t i = next++; i < order.size(); i = next++) order[i]->clip->Pcm();
        });
    for (std::thread& t : threads) t.join();

    int failures = 0;
    // Files follow the order of the list, not the order of length. A failed write is counted and
    // the rest still go out.
    for (const auto& e : entries) {
        const std::string path = (fs::path(dir) / (e.id + ".wav")).string();
        std::string error;
        if (!engine::WavWriter::Write(path, e.clip->Pcm(), engine::AudioClip::kSampleRate, 1, error)) {
            engine::Log::Error("Cannot write " + path + ": " + error);
            ++failures;
            continue;
        }
        std::cout << engine::Format("{0}  {1} s  {2}", path, e.clip->Length(), e.group) << '\n';
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::cout << engine::Format("{0} sounds in {1} s", entries.size() - static_cast<std::size_t>(failures), seconds)
              << std::endl;
    return failures == 0 ? 0 : 1;
}

}  // namespace hamfall
