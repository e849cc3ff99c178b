#include "util/ContentFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace hamfall {
namespace {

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

}  // namespace
}  // namespace hamfall
