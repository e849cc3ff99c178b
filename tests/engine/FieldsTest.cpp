#include "engine/Fields.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace engine {
namespace {

struct Leg {
    std::string name;
    int laps = 0;
    void ReportFields(Fields& f) const { f("name", name)("laps", laps); }
};

struct Race {
    int number = 0;
    std::vector<Leg> legs;
    void ReportFields(Fields& f) const { f("number", number)("legs", legs); }
};

// A record that reports its own fields is written as an object, also inside lists, maps and
// other records; the numbers and texts beside it stay as they were.
TEST(Fields, RecordsAreWrittenAsObjectsWhereverTheyStand) {
    nlohmann::json out = nlohmann::json::object();
    Fields f(out);
    const std::vector<Race> races{{1, {{"out", 3}, {"back", 4}}}, {2, {}}};
    const std::map<std::string, Leg> best{{"fastest", {"out", 2}}};
    f("races", races)("best", best)("count", 2)("title", "cup");
    EXPECT_EQ(out, nlohmann::json::parse(R"({
        "races": [{"number": 1, "legs": [{"name": "out", "laps": 3}, {"name": "back", "laps": 4}]},
                  {"number": 2, "legs": []}],
        "best": {"fastest": {"name": "out", "laps": 2}},
        "count": 2, "title": "cup"})"));
}

}  // namespace
}  // namespace engine
