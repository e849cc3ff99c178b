#include "util/ContentFile.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace hamfall {
namespace {

// Whether a logged line holds `part` (the start of a line, or all of it).
bool Logged(const engine::LogCapture& log, const std::string& part) {
    for (const engine::LogLine& l : log.Lines())
        if (l.text.find(part) != std::string::npos) return true;
    return false;
}

// A data file is read whole, and refused when it is missing or larger than its cap.
TEST(ContentFile, ReadsWholeFilesWithinTheirCapAndRefusesTheRest) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "hamfall-contentfile";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "data.json").string();
    std::ofstream(file, std::ios::binary) << "{\"a\": 1}\n";

    EXPECT_EQ(ReadContentFile(file, 64), std::optional<std::string>("{\"a\": 1}\n"));
    EXPECT_EQ(ReadContentFile(file, 9), std::optional<std::string>("{\"a\": 1}\n")) << "exactly at the cap";
    EXPECT_FALSE(ReadContentFile(file, 8)) << "one byte over";
    EXPECT_FALSE(ReadContentFile((dir / "missing.json").string(), 64));
    EXPECT_FALSE(ReadContentFile(dir.string(), 1 << 20)) << "a folder is no file";
    std::filesystem::remove_all(dir);
}

// A JSON syntax error is logged with the file, its line and its column (counted from 1); a
// file that cannot be read is left to its reader to report.
TEST(ContentFile, SyntaxErrorsNameTheirLineAndColumn) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "hamfall-contentjson";
    std::filesystem::create_directories(dir / "folder.json");
    struct Case {
        const char* text;
        const char* at;
    };
    const Case cases[] = {
        {"{\"a\": 1,\n  \"b\": x}", ":2:8: JSON syntax error: syntax error while parsing value"},
        {"", ":1:1: JSON syntax error: "},
        {"[1,\r\n2]\n]", ":3:1: JSON syntax error: "},
        {"{\"a\":", ":1:6: JSON syntax error: "},
        // A number past a double is not a syntax error to the parser, and it threw.
        {"{\"a\": 1,\n \"b\": -1e400}", ":2:7: JSON syntax error: number overflow parsing '-1e400'"},
    };
    const std::string file = (dir / "data.json").string();
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.text;
        engine::LogCapture log;
        nlohmann::json doc;
        EXPECT_NO_THROW(doc = ReadContentJson(file)) << c.text;
        EXPECT_TRUE(doc.is_discarded());
        EXPECT_TRUE(Logged(log, file + c.at)) << c.text;
    }
    engine::LogCapture log;
    EXPECT_TRUE(ReadContentJson((dir / "folder.json").string()).is_discarded());
    EXPECT_TRUE(ReadContentJson((dir / "missing.json").string()).is_discarded());
    EXPECT_FALSE(Logged(log, "JSON syntax error"));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "{\"a\": [1, 2]}";
    EXPECT_EQ(ReadContentJson(file), nlohmann::json::parse("{\"a\": [1, 2]}"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hamfall
