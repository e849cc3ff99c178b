#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace hamfall::testing {

/// A new, uniquely named folder (mkdtemp) under the test's temporary folder; empty with a
/// failure when none can be made. The test main removes the temporary folder after each test.
inline std::filesystem::path MakeTestFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a folder " << pattern;
        return {};
    }
    return pattern;
}

/// `text` quoted for the shell.
inline std::string ShellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

/// The start of a shell command that runs the game with every folder it may write inside
/// `dir`: its cache and the XDG homes (the data folder is passed with --data-dir). Without
/// `sessionBus` the child has no session bus, so it never reaches the developer's keyring; a
/// test that gives it one starts its own (dbus-run-session) around the command.
inline std::string ChildEnvironment(const std::filesystem::path& dir, bool sessionBus = false) {
    // The services at a port nothing listens on, so an emulator a developer left running on the
    // default one never reaches a test's game; a test that wants services passes --services.
    return std::string(sessionBus ? "" : "env -u DBUS_SESSION_BUS_ADDRESS ") +
           "HAMFALL_SERVICES=http://127.0.0.1:9 HAMFALL_CACHE_DIR=" + ShellQuoted((dir / "cache").string()) +
           " XDG_CACHE_HOME=" + ShellQuoted((dir / "xdg-cache").string()) +
           " XDG_DATA_HOME=" + ShellQuoted((dir / "xdg-data").string()) + " ";
}

}  // namespace hamfall::testing
