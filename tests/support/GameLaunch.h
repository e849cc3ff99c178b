#pragma once

#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace hamfall::testing {

/// Launches of the real game binary headless on one data folder of the current test, as a player
/// would launch it again and again: each with its own input script, dump and log, and every
/// file the game writes (data, cache) inside the test's own folder.
class GameLaunch : public ::testing::Test {
protected:
    struct Launch {
        int exitCode = -1;
        nlohmann::json dump;
    };

    void SetUp() override {
        dir = MakeTestFolder("hamfall-launch");
        ASSERT_FALSE(dir.empty());
    }
    void TearDown() override {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }

    /// One launch from the start-up scene; `script` is written as the input script.
    Launch Run(const std::string& name, const std::string& script, const std::string& args = "") {
        const std::filesystem::path input = dir / (name + ".jsonl");
        std::ofstream(input) << script;
        const std::filesystem::path out = dir / (name + ".json");
        const std::string cmd = ChildEnvironment(dir) + std::string(HAMFALL_BINARY) +
                                " --headless --scene _init --data-dir " + (dir / "data").string() + " --input " +
                                input.string() + " --dump-state " + out.string() + " " + args + " 2>" +
                                (dir / (name + ".log")).string();
        const int status = std::system(cmd.c_str());
        Launch launch;
        launch.exitCode = WEXITSTATUS(status);
        launch.dump = Read(out);
        return launch;
    }
    /// A file in the test's folder (for the dumps a script writes).
    std::string File(const std::string& name) const { return (dir / name).string(); }
    static nlohmann::json Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    }
    /// The first object of that name in a dump, or nullptr.
    static const nlohmann::json* Object(const nlohmann::json& dump, const std::string& name) {
        if (!dump.contains("objects")) return nullptr;
        for (const nlohmann::json& o : dump["objects"])
            if (o.value("name", "") == name) return &o;
        return nullptr;
    }

    std::filesystem::path dir;
};

}  // namespace hamfall::testing
