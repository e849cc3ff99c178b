// The test binary's main: every test starts and ends on a fresh process state and writes only
// inside a folder of its own.

#include "support/ProcessReset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

/// Runs the reset before and after each test, and points everything that writes files at a
/// new folder of the test's own (made with mkdtemp, removed when the test ends): the
/// temporary folder (TMPDIR, and TEST_TMPDIR behind ::testing::TempDir()), the cache folder
/// (HAMFALL_CACHE_DIR) and the XDG data and cache homes. Child processes inherit them, so two
/// runs on one machine, or two tests of one run, never share a file.
class FreshStartPerTest : public ::testing::EmptyTestEventListener {
public:
    FreshStartPerTest() {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp && *tmp ? fs::path(tmp) : fs::path("/tmp");
    }

    void OnTestStart(const ::testing::TestInfo&) override {
        std::string pattern = (base / "hamfall-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            ADD_FAILURE() << "cannot make a folder for the test under " << base;
            return;
        }
        folder = pattern;
        const fs::path tmp = folder / "tmp";
        fs::create_directories(tmp);
        Set("TMPDIR", tmp.string());
        Set("TEST_TMPDIR", tmp.string());
        Set("HAMFALL_CACHE_DIR", (folder / "cache").string());
        Set("XDG_CACHE_HOME", (folder / "xdg-cache").string());
        Set("XDG_DATA_HOME", (folder / "xdg-data").string());
        // No test, nor any process it starts, reaches the developer's own keyring: one that
        // wants a credential store runs its own session bus.
        Unset("DBUS_SESSION_BUS_ADDRESS");
        hamfall::testing::ResetProcessState();
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        hamfall::testing::ResetProcessState();
        for (const auto& [name, value] : saved) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        saved.clear();
        if (!folder.empty()) {
            std::error_code ec;
            fs::remove_all(folder, ec);
            folder.clear();
        }
    }

private:
    void Remember(const std::string& name) {
        if (saved.count(name)) return;
        const char* old = std::getenv(name.c_str());
        saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    void Set(const std::string& name, const std::string& value) {
        Remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void Unset(const std::string& name) {
        Remember(name);
        ::unsetenv(name.c_str());
    }

    fs::path base;
    fs::path folder;
    std::map<std::string, std::optional<std::string>> saved;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStartPerTest);
    return RUN_ALL_TESTS();
}
