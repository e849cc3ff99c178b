// The platform's page as a real browser reads it: Debian's chromium, headless, dumps the DOM
// of /platform once a connection and a linked player exist.

#include "tools/PlatformDriver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using hamfall::testing::PlatformDriver;
using hamfall::testing::ShellQuoted;

/// The chromium on PATH, or empty.
std::string FindChromium() {
    // An unset PATH falls back to two system folders. Earlier folders win over later ones, and
    // inside one folder chromium is tried before chromium-browser.
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // The bound is <= so that an empty last entry is visited too. For "/usr/bin:/bin", 13
    // characters long, the first pass takes 0 to 8 and moves on to 9; the second finds no colon,
    // so its end is clipped to 13, and 14 then ends the loop.
    for (size_t at = 0; at <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', at), dirs.size());
        for (const char* name : {"chromium", "chromium-browser"}) {
            const fs::path candidate = fs::path(dirs.substr(at, end - at)) / name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        }
        at = end + 1;
    }
    return {};
}

/// Runs the command and gives its standard output.
std::string Output(const std::string& command) {
    // A pipe that cannot be opened gives an empty string, and the command's exit status is
    // dropped, so the caller has to judge success by the text alone.
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    std::array<char, 4096> buffer{};
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
    ::pclose(pipe);
    return out;
}

TEST(PlatformPageBrowser, ChromiumShowsTheConnectionThePlayerAndTheForms) {
    const std::string chromium = FindChromium();
    if (chromium.empty()) GTEST_SKIP() << "no chromium on PATH (Debian package chromium, scripts/setup installs it)";

    PlatformDriver p;
    ASSERT_TRUE(p.emulator.Listening()) << p.emulator.Output();
    // The angle brackets matter: they let the checks below tell a nickname shown as text from one
    // that the browser parsed as an element.
    p.Link("walker", "Morning <Walker>");
    p.Grant("walker", "stamora-run-medium");
    auto c = p.Connect();
    ASSERT_TRUE(c && c->status == 200);
    // The code belongs to this one connection, so finding it in the page proves that the page
    // lists live state.
    const std::string code = c->get_header_value("X-ST-CONN-USER-CODE");

    const fs::path profile = hamfall::testing::MakeTestFolder("chromium-profile");
    const std::string url = "http://127.0.0.1:" + std::to_string(p.emulator.Port()) + "/platform";
    // The sandbox needs user namespaces that root may not have; as root it is turned off.
    const std::string command = "timeout 90 " + ShellQuoted(chromium) +
                                " --headless --disable-gpu --disable-quic --no-first-run"
                                " --disable-background-networking --disable-component-update --disable-sync" +
                                (::geteuid() == 0 ? " --no-sandbox" : "") +
                                " --user-data-dir=" + ShellQuoted(profile.string()) + " --dump-dom " +
                                ShellQuoted(url) + " 2>/dev/null";
    // A hanging browser is ended after 90 seconds and its error output is thrown away. Either kind
    // of failure therefore shows up as a dump without the closing html tag, which is checked
    // first.
    const std::string dom = Output(command);
    ASSERT_NE(dom.find("</html>"), std::string::npos) << "no DOM from: " << command << "\n" << dom;

    EXPECT_NE(dom.find(code), std::string::npos) << dom;
    // The dump is the DOM written out again, so brackets inside a text node come back as entities.
    EXPECT_NE(dom.find("Morning &lt;Walker&gt;"), std::string::npos) << "the nickname, as text";
    EXPECT_NE(dom.find("stamora-run-medium"), std::string::npos);
    for (const char* action : {"/platform/confirm", "/platform/grant", "/platform/drop", "/platform/fault"})
        EXPECT_NE(dom.find(std::string("action=\"") + action + "\""), std::string::npos) << action;
    EXPECT_NE(dom.find("name=\"reward_uuid\""), std::string::npos);
    EXPECT_NE(dom.find("<option value=\"stamora-walk-small\">"), std::string::npos);
    EXPECT_EQ(dom.find("<Walker>"), std::string::npos) << "never as markup";
}

}  // namespace
