#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace hamfall::testing {

/// Launches of the real game binary headless on one data folder of the current test, as a player
/// would launch it again and again: each with its own input script, dump and log.
class GameLaunch : public ::testing::Test {
protected:
    struct Launch {
        int exitCode = -1;
        nlohmann::json dump;
    };

    void SetUp() override {
        dir = std::filesystem::path(::testing::TempDir()) /
              ("hamfall-launch-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// One launch from the start-up scene; `script` is written as the input script.
    Launch Run(const std::string& name, const std::string& script, const std::string& args = "") {
        const std::filesystem::path input = dir / (name + ".jsonl");
        std::ofstream(input) << script;
        const std::filesystem::path out = dir / (name + ".json");
        const std::string cmd = std::string(HAMFALL_BINARY) + " --headless --scene _init --data-dir " +
                                (dir / "data").string() + " --input " + input.string() + " --dump-state " +
                                out.string() + " " + args + " 2>" + (dir / (name + ".log")).string();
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
