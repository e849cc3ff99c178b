#include "analytics/Analytics.h"
#include "analytics/AnalyticsFile.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace hamfall {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using json = nlohmann::ordered_json;

std::vector<std::string> LinesOf(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

unsigned ModeOf(const fs::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? (st.st_mode & 0777u) : 0u;
}

int Warnings(const LogCapture& log, const std::string& start) {
    int n = 0;
    for (const engine::LogLine& l : log.Lines()) n += l.level == LogLevel::Warning && l.text.rfind(start, 0) == 0;
    return n;
}

class AnalyticsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = testing::MakeTestFolder("analytics");
        ASSERT_FALSE(dir.empty());
        file = dir / Analytics::kFileName;
        engine::Log::SetEchoToStderr(false);
    }
    fs::path dir, file;
};

// Every event is one JSON line, readable at once while the game runs (it is flushed), with its
// parameters in the order given and outside text escaped so the line still parses.
TEST_F(AnalyticsFileTest, EachEventIsOneParseableLineReadableAtOnce) {
    ASSERT_TRUE(Analytics::OpenFile(file.string()));
    engine::Time::State().unscaledTime = 12.3456;
    struct Case {
        const char* name;
        Analytics::Params params;
        Analytics::Params want;  // as read back; empty: the same as params
    } cases[] = {
        {"day3_start", {}, {}},
        {"with_one", {{"zeta", "1"}}, {}},
        // Not sorted: a map that sorts by name would send alpha first.
        {"in_order", {{"zeta", "z"}, {"alpha", "a"}, {"mid", "m"}}, {}},
        {"odd_text",
         {{"quote", "say \"hi\""},
          {"backslash", "C:\\path\\"},
          {"lines", "one\ntwo\r\tthree"},
          {"control", std::string("bell\x07nul") + '\0' + "end"},
          {"unicode", "cr\xc3\xa8me \xf0\x9f\x90\xb7"},
          {"}{", "\"},{\"name\":\"forged\""}},
         {}},
        // Bytes that are not UTF-8 do not throw out of the game: they become U+FFFD.
        {"broken_utf8",
         {{"bytes",
           "a\xff\xfe"
           "b"}},
         {{"bytes",
           "a\xef\xbf\xbd\xef\xbf\xbd"
           "b"}}},
    };
    std::size_t written = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Analytics::Log(c.name, c.params);
        ++written;
        const std::vector<std::string> lines = LinesOf(file);
        ASSERT_EQ(lines.size(), written) << "the line is in the file before the next event";
        const json line = json::parse(lines.back(), nullptr, false);
        ASSERT_TRUE(line.is_object()) << lines.back();
        std::vector<std::string> keys;
        for (const auto& [key, value] : line.items()) keys.push_back(key);
        EXPECT_EQ(keys, (std::vector<std::string>{"time", "runTime", "name", "params"}));
        EXPECT_EQ(line["name"], c.name);
        EXPECT_DOUBLE_EQ(line["runTime"].get<double>(), 12.346);
        Analytics::Params got;
        for (const auto& [key, value] : line["params"].items()) got.emplace_back(key, value.get<std::string>());
        EXPECT_EQ(got, c.want.empty() ? c.params : c.want);
    }
}

// The file comes besides the log line, not instead of it; the one-parameter form and the
// last-event form reach the file as the others do.
TEST_F(AnalyticsFileTest, LogLineStaysAndEveryFormReachesTheFile) {
    ASSERT_TRUE(Analytics::OpenFile(file.string()));
    LogCapture log;
    Analytics::LogWithLastEvent("opened");
    Analytics::Log("arrowshop_show");
    Analytics::Log("bought", "kind", "2");
    Analytics::LogWithLastEvent("left");
    Analytics::LogFlurry("flurry", {{"a", "b"}});
    Analytics::LogFlurry("flurry", "a", "b", "c", "d");
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Analytics event: arrowshop_show"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Analytics event: bought kind=2"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Analytics event: left last_event=bought"));
    const std::vector<std::string> lines = LinesOf(file);
    ASSERT_EQ(lines.size(), 4u) << "the older service's calls send nothing";
    const std::pair<const char*, json> want[] = {
        {"opened", {{"last_event", ""}}},
        {"arrowshop_show", json::object()},
        {"bought", {{"kind", "2"}}},
        {"left", {{"last_event", "bought"}}},
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const json line = json::parse(lines[i]);
        EXPECT_EQ(line["name"], want[i].first);
        EXPECT_EQ(line["params"], want[i].second);
    }
    EXPECT_EQ(Analytics::LastEventName(), "bought");
}

TEST(AnalyticsTime, IsUtcWithMillisecondsAndMatchesTheClock) {
    using namespace std::chrono;
    const struct {
        system_clock::time_point at;
        const char* want;
    } cases[] = {
        {system_clock::time_point{}, "1970-01-01T00:00:00.000Z"},
        {system_clock::time_point{milliseconds(5)}, "1970-01-01T00:00:00.005Z"},
        {system_clock::time_point{milliseconds(1798930329999)}, "2027-01-02T22:52:09.999Z"},
        // Below a millisecond is cut, never rounded up into the next second.
        {system_clock::time_point{microseconds(1798930329999999)}, "2027-01-02T22:52:09.999Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(Analytics::IsoTime(c.at), c.want);
    const std::string line = Analytics::JsonLine(system_clock::now(), 0.0, "e", {});
    EXPECT_TRUE(std::regex_search(line, std::regex(R"("time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z")"))) << line;
}

// Born 0600 whatever the umask, and a looser file from elsewhere is tightened.
TEST_F(AnalyticsFileTest, FileIsPrivate) {
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "0666 file already there" : "new file");
        fs::remove(file);
        if (existing) {
            std::ofstream(file) << "{}\n";
            fs::permissions(file, fs::perms(0666));
        }
        const mode_t old = ::umask(0);
        const bool opened = Analytics::OpenFile(file.string());
        ::umask(old);
        ASSERT_TRUE(opened);
        Analytics::Log("e");
        Analytics::CloseFile();
        EXPECT_EQ(ModeOf(file), 0600u);
        EXPECT_EQ(LinesOf(file).size(), existing ? 2u : 1u) << "appended, not replaced";
    }
}

// Over 1 MiB the file becomes the one previous file (0600), at start-up as the log does, and
// also while a long session writes on.
TEST_F(AnalyticsFileTest, RotatesOverOneMebibyte) {
    const fs::path previous = file.string() + ".1";
    const std::uintmax_t bound = AnalyticsFile::kRotateAbove;
    struct Case {
        const char* name;
        std::uintmax_t before;
        int events;
        bool rotates;
    } cases[] = {
        {"short file", 1000, 1, false},
        {"at the bound", bound, 1, false},
        {"over the bound at start", bound + 1, 1, true},
        // The first event takes it over; the second goes to a new file.
        {"grows over while running", bound - 10, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file);
        fs::remove(previous);
        std::ofstream(previous) << "older\n";
        std::ofstream(file) << std::string(c.before - 1, 'x') << '\n';
        ASSERT_TRUE(Analytics::OpenFile(file.string()));
        for (int i = 0; i < c.events; ++i) Analytics::Log("event" + std::to_string(i));
        Analytics::CloseFile();
        const std::vector<std::string> lines = LinesOf(file);
        if (c.rotates) {
            EXPECT_GE(fs::file_size(previous), c.before) << "the long file is the previous one";
            EXPECT_EQ(ModeOf(previous), 0600u);
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(json::parse(lines[0])["name"], "event" + std::to_string(c.events - 1));
        } else {
            EXPECT_EQ(LinesOf(previous), std::vector<std::string>{"older"});
            EXPECT_EQ(lines.size(), 1u + c.events);
        }
    }
}

// A data folder the game cannot write in: one warning naming the file, the events still reach
// the log, and the game goes on.
TEST_F(AnalyticsFileTest, UnwritableFolderWarnsOnceAndGoesOn) {
    // Permissions do not bind root, so there the folder is one no one may create files in.
    fs::path readOnly = dir / "read-only";
    if (::geteuid() == 0) {
        readOnly = "/proc";
    } else {
        fs::create_directories(readOnly);
        fs::permissions(readOnly, fs::perms(0500));
    }
    const std::string path = (readOnly / Analytics::kFileName).string();
    LogCapture log;
    EXPECT_FALSE(Analytics::OpenFile(path));
    Analytics::Log("day0_start");
    Analytics::Log("arrowshop_show");
    EXPECT_EQ(Warnings(log, "Cannot write the analytics file " + path), 1);
    EXPECT_TRUE(log.Contains("Analytics event: arrowshop_show"));
    EXPECT_EQ(Analytics::LastEventName(), "arrowshop_show");
    std::error_code ec;
    fs::permissions(dir / "read-only", fs::perms::owner_all, fs::perm_options::replace, ec);
}

// A write that fails later (the disk full, the file size limit reached) warns once too, and the
// file is left alone after it.
TEST_F(AnalyticsFileTest, FailedWriteWarnsOnce) {
    ASSERT_TRUE(Analytics::OpenFile(file.string()));
    LogCapture log;
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    small.rlim_cur = 100;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    for (int i = 0; i < 4; ++i) Analytics::Log("event_with_a_name_long_enough");
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(Warnings(log, "Cannot write the analytics file " + file.string()), 1);
    EXPECT_EQ(Analytics::LastEventName(), "event_with_a_name_long_enough");
    Analytics::Log("after");
    EXPECT_LE(fs::file_size(file), 100u);
}

TEST(AnalyticsGender, KeptInTheStoreUnderItsKey) {
    EXPECT_EQ(Analytics::FlurryGender(), "") << "absent by default";
    Analytics::SetFlurryGender("f");
    EXPECT_EQ(engine::PlayerPrefs::GetString("FlurryGender"), "f");
    engine::PlayerPrefs::SetString("FlurryGender", "m");
    EXPECT_EQ(Analytics::FlurryGender(), "m");
}

}  // namespace
}  // namespace hamfall
