#pragma once

#include "engine/NumberFormat.h"
#include "engine/PlayerPrefs.h"
#include "game/PrefKeys.h"
#include "support/GameLaunch.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace hamfall::testing {

/// Launches of the real binary on a save prepared in the store, with readers for what a dump
/// and the store hold afterwards.
class PlayedLaunch : public GameLaunch {
protected:
    using json = nlohmann::json;

    /// Writes `text` with every "@" replaced by this test's folder.
    std::string Script(std::string text) const {
        const std::string folder = dir.string() + "/";
        for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + folder.size()))
            text.replace(at, 1, folder);
        return text;
    }
    /// The save the next launch finds: these int keys, nothing else.
    void Prepare(const std::vector<std::pair<std::string, int>>& keys) const {
        std::filesystem::create_directories(dir / "data");
        ASSERT_TRUE(engine::PlayerPrefs::Open(StoreFile()));
        for (const auto& [key, value] : keys) engine::PlayerPrefs::SetInt(key, value);
        ASSERT_TRUE(engine::PlayerPrefs::Save());
        engine::PlayerPrefs::Close();
    }
    /// The save of a player past the intro, both practices, the day-2 shop and every help panel,
    /// with `keys` on top (the day to continue, coins ...).
    void PrepareSeasoned(std::vector<std::pair<std::string, int>> keys = {}) const {
        keys.insert(keys.begin(), {{PrefKeys::veryFirstRun, 1},
                                   {PrefKeys::gunPractice, 1},
                                   {PrefKeys::fluffyPractice, 1},
                                   {PrefKeys::arrowShopOnDay2, 1}});
        for (const char* panel : PrefKeys::helpPanels) keys.emplace_back(panel, 1);
        Prepare(keys);
    }
    /// An int key as the game left it in the store.
    int Stored(const std::string& key, int fallback = 0) const {
        if (!engine::PlayerPrefs::Open(StoreFile())) {
            ADD_FAILURE() << "no store at " << StoreFile();
            return fallback;
        }
        const int value = engine::PlayerPrefs::GetInt(key, fallback);
        engine::PlayerPrefs::Close();
        return value;
    }
    std::string StoreFile() const { return (dir / "data" / engine::PlayerPrefs::kFileName).string(); }
    /// The game's log of the launches so far.
    std::string LogText() const {
        std::ifstream in(dir / "data" / "hamfall.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    /// What one launch wrote to its log (standard error), by the launch's name.
    std::string LaunchLog(const std::string& name) const {
        std::ifstream in(dir / (name + ".log"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    /// How often `what` stands in `text`.
    static std::size_t Occurrences(const std::string& text, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
        return n;
    }
    /// Whether the object of that name is in the dump and active.
    static bool Shows(const json& dump, const std::string& name) {
        const json* o = Object(dump, name);
        return o && (*o)["active"].get<bool>();
    }

    static const json& Game(const json& dump) { return dump["singletons"]["GameManager"]; }
    static const json& Achievements(const json& dump) { return dump["singletons"]["AchievementManager"]; }
    static const json& Panels(const json& dump) { return dump["singletons"]["PanelManager"]; }
    static const json& Spawner(const json& dump) { return dump["singletons"]["Spawn"]; }
    /// The fields of component `type` on the first object that has one, or null.
    static json Component(const json& dump, const std::string& type) {
        if (dump.contains("objects"))
            for (const json& o : dump["objects"])
                if (o["components"].contains(type)) return o["components"][type];
        return json();
    }
    /// The fields of component `type` on the object of that name, or null.
    static json ComponentOf(const json& dump, const std::string& name, const std::string& type) {
        const json* o = Object(dump, name);
        return o && (*o)["components"].contains(type) ? (*o)["components"][type] : json();
    }
    /// A number as the game's counters write it (thousands grouped).
    static std::string Grouped(int value) { return engine::FormatNumber(value, "N0"); }
};

}  // namespace hamfall::testing
