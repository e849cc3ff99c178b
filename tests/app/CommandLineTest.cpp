#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace hamfall {
namespace {

// Values that passed the range checks although no run could use them: a NaN or an infinity
// compares false against every bound, a frame far shorter than the fixed step never gets a
// script anywhere, and a huge surface takes minutes and gigabytes to draw.
TEST(CommandLine, ValuesNoRunCanUseAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--dusk", "nan"}, "--dusk needs a time of day from 0 to 1, not 'nan'"},
        {{"--dusk", "-inf"}, "--dusk needs a time of day from 0 to 1, not '-inf'"},
        {{"--wipe", "NAN"}, "--wipe needs a cut-off from 0 to 1, not 'NAN'"},
        {{"--wipe", "infinity"}, "--wipe needs a cut-off from 0 to 1, not 'infinity'"},
        {{"--dt", "nan"}, "--dt needs a frame time from 0.001 to 10 seconds, not 'nan'"},
        {{"--dt", "1e-9"}, "--dt needs a frame time from 0.001 to 10 seconds, not '1e-9'"},
        {{"--dt", "0.0009"}, "--dt needs a frame time from 0.001 to 10 seconds, not '0.0009'"},
        {{"--dt", "0"}, "--dt needs a frame time from 0.001 to 10 seconds, not '0'"},
        {{"--size", "100000x100000"},
         "--size needs WIDTHxHEIGHT in pixels, 64 to 8192 a side, such as 1920x1080, not '100000x100000'"},
        {{"--size", "8193x1080"},
         "--size needs WIDTHxHEIGHT in pixels, 64 to 8192 a side, such as 1920x1080, not '8193x1080'"},
        {{"--size", "1920x8193"},
         "--size needs WIDTHxHEIGHT in pixels, 64 to 8192 a side, such as 1920x1080, not '1920x8193'"},
        {{"--services", "ftp://127.0.0.1:8787"},
         "--services needs an http:// or https:// address, not 'ftp://127.0.0.1:8787'"},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615, not '-1'"},
        {{"--seed", "18446744073709551616"},
         "--seed needs a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        EXPECT_EQ(ParseCommandLine(c.args).error, c.error);
    }
}

// The edges of each range still run, and a seed may be any unsigned 64-bit number.
TEST(CommandLine, EdgesOfEachRangeAreAccepted) {
    ParseResult r = ParseCommandLine(
        {"--dt", "0.001", "--size", "8192x8192", "--dusk", "1", "--wipe", "0", "--seed", "18446744073709551615"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_DOUBLE_EQ(r.options.dt, 0.001);
    EXPECT_EQ(r.options.width, 8192);
    EXPECT_EQ(r.options.height, 8192);
    EXPECT_EQ(r.options.dusk, 1.0f);
    EXPECT_EQ(r.options.wipe, 0.0f);
    EXPECT_EQ(r.options.seed, std::numeric_limits<std::uint64_t>::max());
    EXPECT_TRUE(r.options.seedGiven);

    r = ParseCommandLine({"--seed", "9223372036854775808", "--dt", "10", "--size", "64x64"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.options.seed, 9223372036854775808ull);
}

}  // namespace
}  // namespace hamfall
