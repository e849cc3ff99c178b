// The credential store where none answers (no session bus, or a bus that is not there), the
// platform token's fall-back to the preference store, and one run against a real Secret
// Service: a private session bus and keyring daemon started for the test, never the
// developer's own.

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/SecretStore.h"
#include "rewardlink/StamoraTokenStore.h"
#include "support/TempStore.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

using namespace engine;
using hamfall::StamoraTokenStore;
using hamfall::testing::TempStore;

namespace {

constexpr const char* kFallbackWarning =
    "Stamora: no credential store is running; the link's token is kept in the preference store (readable only by you)";

// Set in the child that runs inside the private session: the bus to use.
const char* LiveBus() { return std::getenv("HAMFALL_TEST_SESSION_BUS"); }

bool OnPath(const char* program) {
    return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

int CountLines(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& l : log.Lines()) n += l.text == text;
    return n;
}

}  // namespace

TEST(SecretStore, NoSessionBusMeansNoStoreAndNoBusStarted) {
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    SecretStore::Reset();
    LogCapture log;
    EXPECT_FALSE(SecretStore::Available());
    EXPECT_FALSE(SecretStore::Store("k", "v"));
    EXPECT_EQ(SecretStore::Lookup("k"), std::nullopt);
    EXPECT_FALSE(SecretStore::Clear("k"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Credential store: no session bus (DBUS_SESSION_BUS_ADDRESS is unset)"));
    // Autolaunching would have set the variable for this process.
    EXPECT_EQ(std::getenv("DBUS_SESSION_BUS_ADDRESS"), nullptr);

    // The answer is remembered for the run: a bus that appears later is not asked.
    const std::string missing = "unix:path=" + ::testing::TempDir() + "/no-bus-here";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", missing.c_str(), 1);
    log.Clear();
    EXPECT_FALSE(SecretStore::Available());
    EXPECT_TRUE(log.Lines().empty());

    // A fresh process asks once, and a bus that fails the first call leaves the store unavailable.
    SecretStore::Reset();
    EXPECT_FALSE(SecretStore::Available());
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Lines()[0].text.starts_with("Credential store: the Secret Service did not answer: "))
        << log.Lines()[0].text;
    EXPECT_FALSE(SecretStore::Store("k", "v"));
    EXPECT_EQ(log.Lines().size(), 1u);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

TEST(SecretStore, WithoutAStoreTheTokenIsKeptInThePreferenceStoreWithOneWarningPerRun) {
    if (LiveBus()) GTEST_SKIP() << "runs outside the private session only";
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    TempStore store("token-fallback");
    ASSERT_TRUE(store.Opened());
    LogCapture log;
    EXPECT_EQ(StamoraTokenStore::Load(), "");  // nothing held: nothing to warn of
    EXPECT_EQ(CountLines(log, kFallbackWarning), 0);
    StamoraTokenStore::Save("tok-1");
    StamoraTokenStore::Save("tok-2");
    EXPECT_EQ(StamoraTokenStore::Where(), std::string("preference store"));
    ASSERT_TRUE(store.Reopen());  // written to disk at once
    EXPECT_EQ(PlayerPrefs::GetString("Stamora_Token"), "tok-2");
    EXPECT_EQ(StamoraTokenStore::Load(), "tok-2");
    EXPECT_EQ(CountLines(log, kFallbackWarning), 1);
    for (const auto& l : log.Lines()) EXPECT_EQ(l.text.find("tok-"), std::string::npos) << l.text;

    StamoraTokenStore::Delete();
    ASSERT_TRUE(store.Reopen());
    EXPECT_FALSE(PlayerPrefs::HasKey("Stamora_Token"));
    EXPECT_EQ(StamoraTokenStore::Load(), "");
}

// Inside the private session that the test below starts (disabled elsewhere): the real Secret
// Service.
TEST(SecretStore, DISABLED_InsideAPrivateSession) {
    if (!LiveBus()) GTEST_SKIP() << "runs inside the private session that SecretStore.AgainstARealSecretService starts";
    ::setenv("DBUS_SESSION_BUS_ADDRESS", LiveBus(), 1);
    SecretStore::Reset();
    SecretStore::SetApplication("hamfall-test");
    ASSERT_TRUE(SecretStore::Available());
    EXPECT_EQ(SecretStore::Lookup("k"), std::nullopt);
    EXPECT_TRUE(SecretStore::Store("k", "v1 ü"));
    EXPECT_EQ(SecretStore::Lookup("k"), "v1 ü");
    EXPECT_TRUE(SecretStore::Store("k", "v2"));
    EXPECT_EQ(SecretStore::Lookup("k"), "v2");
    EXPECT_TRUE(SecretStore::Store("other", "o"));
    EXPECT_TRUE(SecretStore::Clear("k"));
    EXPECT_EQ(SecretStore::Lookup("k"), std::nullopt);
    EXPECT_EQ(SecretStore::Lookup("other"), "o");
    EXPECT_TRUE(SecretStore::Clear("k"));  // none left: still true
    // What a call costs the main thread: one round trip on the bus.
    const auto start = std::chrono::steady_clock::now();
    constexpr int kRounds = 20;
    for (int i = 0; i < kRounds; ++i) SecretStore::Lookup("other");
    std::printf("secret lookup: %.2f ms\n",
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kRounds);

    // Another application's secrets stay apart.
    SecretStore::SetApplication("hamfall");
    EXPECT_EQ(SecretStore::Lookup("other"), std::nullopt);

    // A token an earlier run kept in the preference store moves to the credential store.
    TempStore store("token-move");
    ASSERT_TRUE(store.Opened());
    PlayerPrefs::SetString("Stamora_Token", "tok-moved");
    ASSERT_TRUE(PlayerPrefs::Save());
    LogCapture log;
    EXPECT_EQ(StamoraTokenStore::Load(), "tok-moved");
    EXPECT_TRUE(log.Contains(LogLevel::Info,
                             "Stamora: the link's token moved from the preference store to the credential store"));
    EXPECT_EQ(StamoraTokenStore::Where(), std::string("credential store"));
    ASSERT_TRUE(store.Reopen());
    EXPECT_FALSE(PlayerPrefs::HasKey("Stamora_Token"));
    EXPECT_EQ(SecretStore::Lookup("Stamora_Token"), "tok-moved");
    EXPECT_EQ(StamoraTokenStore::Load(), "tok-moved");

    StamoraTokenStore::Save("tok-next");
    ASSERT_TRUE(store.Reopen());
    EXPECT_FALSE(PlayerPrefs::HasKey("Stamora_Token"));
    EXPECT_EQ(StamoraTokenStore::Load(), "tok-next");
    StamoraTokenStore::Delete();
    EXPECT_EQ(SecretStore::Lookup("Stamora_Token"), std::nullopt);
    EXPECT_EQ(StamoraTokenStore::Load(), "");
    EXPECT_EQ(CountLines(log, kFallbackWarning), 0);
    for (const auto& l : log.Lines()) EXPECT_EQ(l.text.find("tok-"), std::string::npos) << l.text;
}

TEST(SecretStore, AgainstARealSecretService) {
    if (LiveBus()) GTEST_SKIP() << "the private session's own run";
    for (const char* program : {"dbus-run-session", "gnome-keyring-daemon", "timeout"})
        if (!OnPath(program))
            GTEST_SKIP() << program
                         << " is not installed (scripts/setup installs it): the live keyring test is skipped";
    const std::filesystem::path dir = hamfall::testing::MakeTestFolder("keyring");
    ASSERT_FALSE(dir.empty());
    const std::filesystem::path runtime = dir / "run";
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    std::array<char, 4096> self{};
    ASSERT_GT(::readlink("/proc/self/exe", self.data(), self.size() - 1), 0);
    using hamfall::testing::ShellQuoted;
    // The keyring daemon ends with its bus, when dbus-run-session's command returns.
    const std::string inside =
        "echo -n pw | gnome-keyring-daemon --unlock --components=secrets >/dev/null; "
        "HAMFALL_TEST_SESSION_BUS=\"$DBUS_SESSION_BUS_ADDRESS\" \"$0\" --gtest_also_run_disabled_tests "
        "--gtest_filter=SecretStore.DISABLED_InsideAPrivateSession";
    const std::string cmd = "env -u DBUS_SESSION_BUS_ADDRESS HOME=" + ShellQuoted(dir.string()) +
                            " XDG_DATA_HOME=" + ShellQuoted((dir / "data").string()) +
                            " XDG_CONFIG_HOME=" + ShellQuoted((dir / "config").string()) +
                            " XDG_CACHE_HOME=" + ShellQuoted((dir / "cache").string()) +
                            " XDG_RUNTIME_DIR=" + ShellQuoted(runtime.string()) +
                            " timeout 60 dbus-run-session -- sh -c " + ShellQuoted(inside) + " " +
                            ShellQuoted(self.data()) + " 2>&1";
    FILE* out = ::popen(cmd.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), out)) text.append(buffer.data(), n);
    const int status = ::pclose(out);
    ASSERT_TRUE(WIFEXITED(status)) << text;
    EXPECT_EQ(WEXITSTATUS(status), 0) << text;
    EXPECT_NE(text.find("[  PASSED  ] 1 test."), std::string::npos) << text;
    EXPECT_EQ(text.find("SKIPPED"), std::string::npos) << text;
    if (const auto at = text.find("secret lookup: "); at != std::string::npos)
        RecordProperty("secret_lookup", text.substr(at + 15, text.find('\n', at) - at - 15));
}
