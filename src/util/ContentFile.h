#pragma once

#include "engine/GamePaths.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace hamfall {

/// The whole text of a designer data file, or nothing when it is missing, unreadable or larger
/// than `maxBytes` (a runaway file is refused rather than read into memory). The caller logs
/// what it falls back to.
std::optional<std::string> ReadContentFile(const std::string& path, std::uintmax_t maxBytes);

/// Designer data files are small; this one is far larger than any of them.
constexpr std::uintmax_t kMaxContentBytes = 16u << 20;

/// The JSON document in the file at `path`: a discarded value when the file cannot be read
/// (quiet: the caller logs what it falls back to) or is not JSON (logged with its line and
/// column).
nlohmann::json ReadContentJson(const std::string& path, std::uintmax_t maxBytes = kMaxContentBytes);

/// A cache of what was read from content/ registers here, on its first use, how to forget it.
void OnForgetContent(std::function<void()> forget);
/// Forgets every such cache, so each file is read again when next needed (a fresh start for
/// the next test, which may have moved the game's root or replaced a copy).
void ForgetContent();

/// `Settings::Parse` of the file at `path`, or `makeDefaults()` with the error line
/// "<what>: <path> cannot be read; <fallback>" when it cannot be read.
template <class Settings, class MakeDefaults>
Settings LoadContent(const std::string& path, std::uintmax_t maxBytes, const char* what, const char* fallback,
                     MakeDefaults makeDefaults) {
    const std::optional<std::string> text = ReadContentFile(path, maxBytes);
    if (!text) {
        engine::Log::Error(std::string(what) + ": " + path + " cannot be read; " + fallback);
        return makeDefaults();
    }
    return Settings::Parse(*text, path);
}

/// The game's copy of a settings type, read from content/<fileName> on first use
/// (`Settings::Load`); `Set` replaces it, as tests do.
template <class Settings>
class GameContent {
public:
    static const Settings& Get(const char* fileName) {
        if (!Slot()) Slot() = Settings::Load(engine::GamePaths::Content(fileName));
        return *Slot();
    }
    static void Set(Settings settings) { Slot() = std::move(settings); }

private:
    static std::optional<Settings>& Slot() {
        static std::optional<Settings> current;
        static const bool forgettable = (OnForgetContent([] { Slot().reset(); }), true);
        (void)forgettable;
        return current;
    }
};

}  // namespace hamfall
