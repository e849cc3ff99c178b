// The emulator's reward platform, run as the real program: the game's requests and the page's
// forms over loopback.

#include "tools/PlatformDriver.h"

#include <gtest/gtest.h>
#include <png.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using hamfall::testing::PlatformDriver;
using json = nlohmann::json;

// Starts the emulator as a separate process and checks its HTTP answers, its printed lines, its
// pages and its state file. Tests go through PlatformDriver, and most walk one path: a connection
// yields a user code and a connection token, the code is confirmed on the page, and a poll trades
// the connection token for the player's direct token. Achievements are then granted by form,
// listed and collected with that token. The steps must run in this order, since a code and a
// connection token are used up once they link. Small helpers read files and turn the QR image into
// pixel runs that can be measured.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Grey {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    // Pixels are stored row by row, one byte each, so with a width of 600 the point (2, 1) is
    // index 602. Nothing checks the bounds: callers keep x and y inside the image.
    bool Dark(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)] < 128; }
};

Grey DecodePng(const std::string& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Grey out;
    // A failure here returns the untouched Grey, whose width of 0 is how callers recognise bytes
    // that are not a PNG.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return out;
    // The format has to be set before PNG_IMAGE_SIZE, which computes the buffer size from it. Grey
    // takes one byte per pixel, as Dark expects.
    image.format = PNG_FORMAT_GRAY;
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed without padding, which the index in Dark relies on. On
    // failure a new Grey is returned because `out` already holds a sized buffer.
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) return Grey{};
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

/// The lengths of the runs of one colour along row `y`, from x = `from`.
std::vector<int> Runs(const Grey& g, int y, int from) {
    std::vector<int> runs;
    for (int x = from; x < g.width; ++x) {
        // The empty check comes first, so the pixel before `from` is not read, which matters when
        // `from` is 0. Dark, dark, light, dark gives {2, 1, 1}.
        if (runs.empty() || g.Dark(x, y) != g.Dark(x - 1, y)) runs.push_back(0);
        ++runs.back();
    }
    return runs;
}

// --- the game's link, from the connection to the collected reward

TEST(PlatformEmulator, LinksAPlayerAndCollectsTheirAchievementsOnce) {
    PlatformDriver p;
    // Stops with the emulator's own output when it did not start, rather than failing later on
    // requests without an answer.
    ASSERT_TRUE(p.emulator.Listening()) << p.emulator.Output();

    auto c = p.Connect();
    // The result is null when no answer came, so it has to be checked before anything is read
    // through it.
    ASSERT_TRUE(c);
    ASSERT_EQ(c->status, 200) << c->body;
    EXPECT_EQ(c->get_header_value("Content-Type"), "image/png");
    const std::string code = c->get_header_value("X-ST-CONN-USER-CODE");
    const std::string connectionToken = c->get_header_value("X-ST-CONN-TOKEN");
    EXPECT_TRUE(std::regex_match(code, std::regex("[ACDEFGHJKMNPQRTUVWXY234679]{6}"))) << code;
    EXPECT_EQ(c->get_header_value("X-ST-CONN-APP-LINK"),
              "http://127.0.0.1:" + std::to_string(p.emulator.Port()) + "/platform/connect/" + code);
    EXPECT_TRUE(std::regex_match(connectionToken, std::regex("[0-9a-f]{32,}"))) << connectionToken;
    // These are the values without flags. The 600 is a lifetime in seconds and has nothing to do
    // with the image size of 600 that Connect asks for by default.
    EXPECT_EQ(c->get_header_value("X-ST-CONN-TOKEN-TTL"), "600");
    EXPECT_EQ(c->get_header_value("X-ST-CONN-POLL-INTERVAL"), "2");
    // Two connections never share a code or a token.
    auto other = p.Connect();
    ASSERT_TRUE(other);
    EXPECT_NE(other->get_header_value("X-ST-CONN-USER-CODE"), code);
    EXPECT_NE(other->get_header_value("X-ST-CONN-TOKEN"), connectionToken);

    // Polling early does not use up the connection: the same token answers 428 now, 200 after the
    // confirmation and 404 after that.
    EXPECT_EQ(p.Status(p.Poll(connectionToken)), 428);
    EXPECT_NE(p.Page("/platform/connect/" + code).find("action=\"/platform/confirm\""), std::string::npos);
    ASSERT_EQ(p.Confirm(code, "walker.01", "Walker"), 200);
    auto poll = p.Poll(connectionToken);
    ASSERT_TRUE(poll);
    ASSERT_EQ(poll->status, 200) << poll->body;
    const json linked = json::parse(poll->body);
    const std::string token = linked.value("token", "");
    EXPECT_TRUE(std::regex_match(token, std::regex("[0-9a-f]{32,}"))) << token;
    EXPECT_EQ(linked.value("username", ""), "walker.01");
    EXPECT_EQ(linked.value("nickname", ""), "Walker");
    EXPECT_EQ(p.Status(p.Poll(connectionToken)), 404) << "a connection links once";
    EXPECT_EQ(p.Confirm(code, "walker.01", "Walker"), 410) << "nor is it confirmed twice";

    // Listed records a failure for any status but 200, so this also proves that the new token is
    // accepted and not merely that nothing came back.
    EXPECT_EQ(p.Listed(token), std::vector<std::string>{});
    const std::string walk = p.Grant("walker.01", "stamora-walk-small");
    // A reward name the emulator does not know is still granted and listed, so a test can give the
    // game a bundle it has no content for.
    const std::string unknown = p.Grant("walker.01", "no-such-bundle");
    ASSERT_FALSE(walk.empty());
    EXPECT_NE(walk, unknown);
    auto list = p.Achievements(token);
    ASSERT_TRUE(list);
    const json achievements = json::parse(list->body);
    // Has to stop the test on a mismatch: indexing a const json array past its end is undefined.
    // The order checked below is the order of the grants.
    ASSERT_EQ(achievements.size(), 2u) << list->body;
    EXPECT_EQ(achievements[0].value("uuid", ""), walk);
    EXPECT_EQ(achievements[0].value("rewardUuid", ""), "stamora-walk-small");
    EXPECT_EQ(achievements[1].value("rewardUuid", ""), "no-such-bundle");
    EXPECT_TRUE(
        std::regex_match(achievements[0].value("achievedOn", ""), std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)")))
        << list->body;

    // Differs from the default id in the driver's Collect, so finding it in the output and on the
    // page can only come from this one request.
    const std::string correlation = "6f9619ff-8b86-d011-b42d-00c04fc964ff";
    EXPECT_EQ(p.Status(p.Collect(token, walk, correlation)), 200);
    // The line comes from another process and may arrive after the HTTP answer, hence the wait
    // instead of a direct look at the output.
    EXPECT_TRUE(p.emulator.WaitForOutput(correlation)) << p.emulator.Output();
    EXPECT_EQ(p.Listed(token), std::vector<std::string>{unknown});
    // Three refusals the game can tell apart: 412 for an achievement already collected, 428 for a
    // uuid the player does not have, 404 for an unknown token. The last one uses a uuid still
    // open, so the token is all that is wrong.
    EXPECT_EQ(p.Status(p.Collect(token, walk)), 412);
    EXPECT_EQ(p.Status(p.Collect(token, "2b1f6a8e-0000-4000-8000-000000000000")), 428);
    EXPECT_EQ(p.Status(p.Collect("not-a-token", unknown)), 404);
    EXPECT_NE(p.Page().find(correlation), std::string::npos) << "the page shows what the game collected";
    // Must come before the bare request below, which makes the emulator print this very text. Up
    // to here each API request carried the driver's Accept header.
    EXPECT_EQ(p.emulator.Output().find("without the game's Accept header"), std::string::npos);
    // A client that forgets the header is still answered, with a line saying what it missed.
    auto bare = p.emulator.Client().Get(
        (std::string(PlatformDriver::api) + "/products/" + PlatformDriver::product + "/achievements").c_str(),
        {{"X-ST-DIRECT-TOKEN", token}});
    EXPECT_EQ(p.Status(bare), 200);
    EXPECT_TRUE(p.emulator.WaitForOutput("platform-achievements request without the game's Accept header"))
        << p.emulator.Output();

    // Another player's token never reaches this player's achievements.
    const std::string runner = p.Link("runner", "Runner");
    EXPECT_EQ(p.Listed(runner), std::vector<std::string>{});
    // The uuid exists but belongs to walker.01, and runner gets the same 428 as for a uuid that
    // was made up.
    EXPECT_EQ(p.Status(p.Collect(runner, unknown)), 428);
}

TEST(PlatformEmulator, AnswersWrongVendorProductOrTokenWithNotFound) {
    PlatformDriver p;
    // A real link and a real achievement, so a case that spoils one part of a request is refused
    // for that part alone.
    const std::string token = p.Link("walker", "Walker");
    const std::string uuid = p.Grant("walker", "stamora-run-medium");
    struct Case {
        const char* what;
        std::function<httplib::Result()> request;
        int status;
    };
    const Case cases[] = {
        {"wrong vendor", [&] { return p.Connect("", "other-vendor"); }, 404},
        {"wrong product", [&] { return p.Connect("", PlatformDriver::vendor, "other-product"); }, 404},
        {"poll of another product", [&] { return p.Poll("0123456789abcdef0123456789abcdef", "other-product"); }, 404},
        {"poll of an unknown token", [&] { return p.Poll("0123456789abcdef0123456789abcdef"); }, 404},
        {"achievements of another product", [&] { return p.Achievements(token, "other-product"); }, 404},
        {"achievements without a token", [&] { return p.Achievements(""); }, 404},
        {"achievements of a made-up token", [&] { return p.Achievements(token + "0"); }, 404},
        {"collect of another product", [&] { return p.Collect(token, uuid, "c", "other-product"); }, 404},
        {"a size that is no number",
         [&] { return p.Connect("", PlatformDriver::vendor, PlatformDriver::product, "big"); }, 400},
        {"a body that is not the held token", [&] { return p.Connect("[1]"); }, 400},
        {"a collect body that is not JSON",
         [&] {
             // Built by hand because the driver's Collect can only send well-formed JSON. The
             // token and uuid are valid, which leaves the cut-off body as the reason for the 400.
             return p.emulator.Client().Put((std::string(PlatformDriver::api) + "/products/" + PlatformDriver::product +
                                             "/achievements/" + uuid + "/collect")
                                                .c_str(),
                                            {{"Accept", PlatformDriver::accept}, {"X-ST-DIRECT-TOKEN", token}},
                                            "{\"correlationId\":", "application/vnd.stproduct.app.v1+json");
         },
         400},
    };
    // Status turns a missing answer into 0, so a lost connection shows up as a mismatch under the
    // case's name instead of a null access.
    for (const auto& c : cases) EXPECT_EQ(p.Status(c.request()), c.status) << c.what;
    EXPECT_TRUE(p.emulator.WaitForOutput("platform: platform-collect refused: the body must be"))
        << p.emulator.Output();
    // The uuid is still listed, so none of the refused collect requests took it.
    EXPECT_EQ(p.Listed(token), std::vector<std::string>{uuid}) << "nothing above changed the player";
}

TEST(PlatformEmulator, QrCodeIsASquarePngNearTheAskedSizeWithAQuietZone) {
    PlatformDriver p;
    // The side is held between 100 and 1000: asking for 20 gives 100 and for 5000 gives 1000. 257
    // shows that an odd size is met exactly, although modules are whole pixels.
    const struct {
        std::string asked;
        int side;
    } cases[] = {{"600", 600}, {"257", 257}, {"20", 100}, {"5000", 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE("size " + c.asked);
        auto r = p.Connect("", PlatformDriver::vendor, PlatformDriver::product, c.asked);
        ASSERT_TRUE(r && r->status == 200);
        const Grey g = DecodePng(r->body);
        ASSERT_GT(g.width, 0) << "not a PNG";
        EXPECT_EQ(g.width, g.height);
        EXPECT_EQ(g.width, c.side);
        for (auto [x, y] : {std::pair{0, 0}, {g.width - 1, 0}, {0, g.height - 1}, {g.width - 1, g.height - 1}})
            EXPECT_FALSE(g.Dark(x, y)) << "corner " << x << "," << y;
        // The top left finder pattern: through its middle a dark, light, dark, light, dark
        // run in the ratio 1:1:3:1:1, after at least four light modules.
        int top = -1, left = -1;
        // The break leaves only the inner loop; `top < 0` ends the outer one. Scanning by rows
        // finds the topmost dark row and its leftmost dark pixel, the corner of the finder
        // pattern.
        for (int y = 0; y < g.height && top < 0; ++y)
            for (int x = 0; x < g.width; ++x)
                if (g.Dark(x, y)) {
                    top = y;
                    left = x;
                    break;
                }
        ASSERT_GE(top, 0) << "no dark module";
        const int finder = Runs(g, top, left).front();  // the finder's top edge, 7 modules
        // A finder is 7 modules wide and followed by a light separator, so the first run is its
        // full edge. A run of 126 pixels gives modules of 18, and the quiet zone must then be at
        // least 72.
        const int module = finder / 7;
        ASSERT_GT(module, 0);
        EXPECT_EQ(finder % 7, 0);
        EXPECT_GE(left, 4 * module) << "quiet zone";
        // Half the height lands in the fourth of the seven module rows, through the solid centre.
        // With modules of 18 the runs must be 18, 18, 54, 18, 18.
        const auto runs = Runs(g, top + finder / 2, left);
        // Guards the copy of the first five runs below, which would read past the end of a shorter
        // vector.
        ASSERT_GE(runs.size(), 5u);
        EXPECT_EQ(std::vector<int>(runs.begin(), runs.begin() + 5),
                  (std::vector<int>{module, module, 3 * module, module, module}));
    }
}

TEST(PlatformEmulator, ConnectionsExpireAfterTheirTtl) {
    PlatformDriver p({"--platform-ttl", "1", "--platform-poll-interval", "1"});
    auto c = p.Connect();
    ASSERT_TRUE(c && c->status == 200);
    EXPECT_EQ(c->get_header_value("X-ST-CONN-TOKEN-TTL"), "1");
    EXPECT_EQ(c->get_header_value("X-ST-CONN-POLL-INTERVAL"), "1");
    const std::string code = c->get_header_value("X-ST-CONN-USER-CODE");
    // The one real wait of these tests: the emulator runs on the real clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    // After 1.2 seconds a lifetime of 1 has passed. The game's side and the person's side see it
    // differently: the poll and the connect page answer 404, the confirmation 410.
    EXPECT_EQ(p.Status(p.Poll(c->get_header_value("X-ST-CONN-TOKEN"))), 404);
    EXPECT_EQ(p.Confirm(code, "late", "Late"), 410);
    EXPECT_EQ(p.Status(p.emulator.Client().Get(("/platform/connect/" + code).c_str())), 404);
    EXPECT_NE(p.Page().find("expired"), std::string::npos);
}

TEST(PlatformEmulator, DroppingTheGameAnswersGoneUntilTheSamePlayerLinksAgain) {
    PlatformDriver p;
    const std::string token = p.Link("walker", "Walker");
    const std::string uuid = p.Grant("walker", "stamora-walk-small");
    // Dropping keeps the token known but answers it with 410, unlike the 404 for a token that was
    // never issued.
    EXPECT_EQ(p.Status(p.Form("/platform/drop", {{"username", "walker"}})), 200);
    EXPECT_EQ(p.Status(p.Achievements(token)), 410);
    EXPECT_EQ(p.Status(p.Collect(token, uuid)), 410);
    EXPECT_EQ(p.Status(p.Form("/platform/drop", {{"username", "nobody"}})), 404);

    // Sends the dropped token as the one the game still holds, as a game linking again would. This
    // is what moves the old token from 410 to 404 below.
    const std::string again = p.Link("walker", "Walker again", token);
    EXPECT_NE(again, token);
    EXPECT_EQ(p.Listed(again), std::vector<std::string>{uuid}) << "the achievements stay with the player";
    EXPECT_EQ(p.Status(p.Achievements(token)), 404) << "the old link was replaced";
}

TEST(PlatformEmulator, ANewConnectionReplacesTheLinkTheGameHeld) {
    PlatformDriver p;
    const std::string first = p.Link("walker", "Walker");
    // The game held walker's token and a different person confirms: walker's link ends.
    const std::string second = p.Link("runner", "Runner", first);
    EXPECT_EQ(p.Status(p.Achievements(first)), 404);
    // Only the held link ended; the new player's token works straight away.
    EXPECT_EQ(p.Status(p.Achievements(second)), 200);
    // A held token is only replaced once the new connection is confirmed.
    auto pending = p.Connect(json{{"currentDirectToken", second}}.dump());
    ASSERT_TRUE(pending && pending->status == 200);
    EXPECT_EQ(p.Status(p.Achievements(second)), 200);
}

TEST(PlatformEmulator, FaultSwitchesMakeEachEndpointAnswerTheirStatus) {
    PlatformDriver p;
    const std::string token = p.Link("walker", "Walker");
    const std::string uuid = p.Grant("walker", "stamora-walk-small");
    // The map runs in key order, so platform-token comes last. Its request polls an unknown token,
    // which answers 404 without any fault.
    const std::map<std::string, std::function<httplib::Result()>> endpoints = {
        {"platform-connect", [&] { return p.Connect(); }},
        {"platform-token", [&] { return p.Poll("0123456789abcdef0123456789abcdef"); }},
        {"platform-achievements", [&] { return p.Achievements(token); }},
        {"platform-collect", [&] { return p.Collect(token, uuid); }},
    };
    for (const auto& [endpoint, request] : endpoints) {
        for (int status : {404, 410, 412, 428, 500}) {
            // The fault is set before every request of this loop, so the collect request is sent
            // only while it is meant to fail and the achievement stays open.
            ASSERT_EQ(p.Control(endpoint, {{"status", status}}), 200);
            EXPECT_EQ(p.Status(request()), status) << endpoint;
        }
        // Status 0 removes the fault; without it the later checks on this endpoint would still get
        // 500, the last value set.
        ASSERT_EQ(p.Control(endpoint, {{"status", 0}}), 200);
    }
    EXPECT_EQ(p.Status(p.Poll("0123456789abcdef0123456789abcdef")), 404) << "switched off again";

    // A broken body on the list: the game must not read it as a list.
    ASSERT_EQ(p.Control("platform-achievements", {{"broken_body", "truncated"}}), 200);
    auto broken = p.Achievements(token);
    ASSERT_TRUE(broken && broken->status == 200);
    // The third argument turns parse exceptions off, so a truncated body gives a discarded value
    // to test instead of ending the test with a throw.
    EXPECT_TRUE(json::parse(broken->body, nullptr, false).is_discarded()) << broken->body;
    ASSERT_EQ(p.Control("platform-achievements", {{"broken_body", "none"}}), 200);

    // The page's buttons switch the same answers; "normal" clears them.
    for (const char* endpoint : {"platform-achievements", "platform-collect"}) {
        for (const char* status : {"404", "410", "412", "428"}) {
            ASSERT_EQ(p.Status(p.Form("/platform/fault", {{"endpoint", endpoint}, {"status", status}})), 200);
            const auto r = std::string(endpoint) == "platform-collect" ? p.Collect(token, uuid) : p.Achievements(token);
            EXPECT_EQ(p.Status(r), std::stoi(status)) << endpoint;
        }
        // 428 is the last status the inner loop sets, so it is the fault in force when the page is
        // read.
        EXPECT_NE(p.Page().find("428"), std::string::npos);
        ASSERT_EQ(p.Status(p.Form("/platform/fault", {{"endpoint", endpoint}, {"status", "0"}})), 200);
    }
    // The uuid survived every faulted collect, so a fault answers in place of the action and not
    // after it.
    EXPECT_EQ(p.Listed(token), std::vector<std::string>{uuid});
    // The form takes neither an endpoint outside the platform nor a status that is not a number.
    EXPECT_EQ(p.Status(p.Form("/platform/fault", {{"endpoint", "mediation"}, {"status", "500"}})), 400);
    EXPECT_EQ(p.Status(p.Form("/platform/fault", {{"endpoint", "platform-collect"}, {"status", "teapot"}})), 400);

    // And so does the command line.
    PlatformDriver flagged({"--platform-collect-status", "412", "--platform-achievements-status", "410"});
    const std::string other = flagged.Link("walker", "Walker");
    EXPECT_EQ(flagged.Status(flagged.Achievements(other)), 410);
    // An unknown uuid would normally give 428, so 412 shows that the flag decides before the uuid
    // matters.
    EXPECT_EQ(flagged.Status(flagged.Collect(other, "any")), 412);
}

// --- the page's forms

TEST(PlatformEmulator, FormsRefuseBadFieldsAndUnknownNames) {
    PlatformDriver p;
    auto c = p.Connect();
    ASSERT_TRUE(c && c->status == 200);
    const std::string code = c->get_header_value("X-ST-CONN-USER-CODE");
    // One code serves nearly all rows because a refused form does not use it up. The lengths 33
    // and 41 are one over the limits. Z is not in the alphabet of the codes, so ZZZZZZ cannot
    // match a real one and gets 404.
    const struct {
        std::string code, username, nickname;
        int status;
    } confirms[] = {
        {"", "walker", "Walker", 400},
        {code, "", "Walker", 400},
        {code, "walk er", "Walker", 400},
        {code, "walker<", "Walker", 400},
        {code, std::string(33, 'w'), "Walker", 400},
        {code, "walker", "", 400},
        {code, "walker", std::string(41, 'n'), 400},
        {code, "walker", "tab\there", 400},
        {"ZZZZZZ", "walker", "Walker", 404},
    };
    for (const auto& f : confirms)
        EXPECT_EQ(p.Confirm(f.code, f.username, f.nickname), f.status)
            << f.code << " " << f.username << " " << f.nickname;
    // Limits that are allowed: 32 characters of a username, 40 (not bytes) of a nickname.
    EXPECT_EQ(p.Confirm(code, std::string(32, 'w'), std::string(20, 'x') + std::string(20, 'a') + "\xc3\xa9"), 400);
    // Here 39 letters and one two-byte character make 40 characters in 41 bytes and pass, while
    // the line before has 41 characters. This success uses up the code and creates the player the
    // grants below need.
    EXPECT_EQ(p.Confirm(code, std::string(32, 'w'), std::string(39, 'x') + "\xc3\xa9"), 200);

    // The 32-letter name is the player just linked, so its two rows fail on the reward alone: an
    // empty one and one of 65 characters.
    const struct {
        std::string username, reward;
        int status;
    } grants[] = {
        {"nobody", "stamora-walk-small", 404},
        {std::string(32, 'w'), "", 400},
        {std::string(32, 'w'), std::string(65, 'r'), 400},
        {"", "stamora-walk-small", 400},
    };
    for (const auto& g : grants)
        EXPECT_EQ(p.Status(p.Form("/platform/grant", {{"username", g.username}, {"reward_uuid", g.reward}})), g.status)
            << g.username << " " << g.reward;

    // A form posted from another site's page never links anyone.
    auto next = p.Connect();
    ASSERT_TRUE(next && next->status == 200);
    // Posted directly because Form sets no Origin header. The code is fresh and the fields are
    // valid, so the foreign origin is what earns the 403.
    auto foreign = p.emulator.Client().Post(
        "/platform/confirm", {{"Origin", "http://evil.example"}},
        "user_code=" + next->get_header_value("X-ST-CONN-USER-CODE") + "&username=mallory&nickname=M",
        "application/x-www-form-urlencoded");
    EXPECT_EQ(p.Status(foreign), 403);
    EXPECT_EQ(p.Page().find("mallory"), std::string::npos);
}

TEST(PlatformEmulator, PageEscapesWhatPlayersTypedAndNeverShowsAToken) {
    PlatformDriver p;
    const std::string token = p.Link("walker", R"(<b>"x"</b>)");
    p.Grant("walker", "<script>alert(1)</script>");
    // Leaves a connection pending, so the page has a code to show and a connection token it must
    // keep to itself.
    auto c = p.Connect();
    ASSERT_TRUE(c && c->status == 200);
    const std::string page = p.Page();
    EXPECT_NE(page.find("&lt;b&gt;&quot;x&quot;&lt;/b&gt;"), std::string::npos) << page;
    // Searches the whole page, so the page's own markup may not contain a bare b or script tag
    // either, or this test fails.
    EXPECT_EQ(page.find("<b>"), std::string::npos);
    EXPECT_EQ(page.find("<script>"), std::string::npos);
    EXPECT_NE(page.find(c->get_header_value("X-ST-CONN-USER-CODE")), std::string::npos);
    EXPECT_EQ(page.find(token), std::string::npos);
    EXPECT_EQ(page.find(c->get_header_value("X-ST-CONN-TOKEN")), std::string::npos);
    for (const char* id : {"stamora-walk-small", "stamora-run-medium", "stamora-ride-large", "stamora-marathon-big"})
        EXPECT_NE(page.find(std::string("<option value=\"") + id + "\">"), std::string::npos) << id;
    // Even a link to the emulator itself must be relative, since the text may not occur anywhere
    // in the page.
    EXPECT_EQ(page.find("http"), std::string::npos) << "nothing from outside";

    auto store = p.emulator.Client().Get("/platform/store");
    ASSERT_TRUE(store);
    EXPECT_EQ(store->status, 200);
    EXPECT_NE(store->body.find("href=\"/platform\""), std::string::npos);
}

// --- the state file

TEST(PlatformEmulator, ARestartWithTheSameStateKeepsThePlayerLinked) {
    // Declared outside the block so they outlive the first emulator, which has to be gone before
    // the second one opens the same file.
    fs::path stateFile;
    std::string token, uuid;
    {
        // First where the state lives by default, then named on the command line.
        PlatformDriver p(PlatformDriver::StateHome{hamfall::testing::MakeTestFolder("xdg-state")});
        stateFile = p.stateFile;
        token = p.Link("walker", "Walker");
        uuid = p.Grant("walker", "stamora-run-medium");
        // Stops the process before the file is inspected, and an exit status of 0 shows that it
        // ended in order.
        EXPECT_EQ(p.emulator.Stop(), 0);
    }
    struct stat info {};
    ASSERT_EQ(::stat(stateFile.c_str(), &info), 0);
    // The mask keeps the permission bits: the file may be read and written by its owner alone, and
    // its folder entered by its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(stateFile.parent_path().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const std::string text = ReadText(stateFile);
    EXPECT_EQ(text.find(token), std::string::npos) << "only a digest of the token is kept";
    // Also shows that the file was really read: ReadText gives an empty string for a missing file,
    // in which the token would be absent too.
    EXPECT_NE(text.find("walker"), std::string::npos);

    PlatformDriver again({}, stateFile);
    // The old token is recognised after the restart although the file does not contain it, so the
    // game keeps its link.
    EXPECT_EQ(again.Listed(token), std::vector<std::string>{uuid});
    EXPECT_EQ(again.Status(again.Collect(token, uuid)), 200);
    EXPECT_EQ(again.Listed(token), std::vector<std::string>{});
    for (const auto& entry : fs::directory_iterator(stateFile.parent_path()))
        EXPECT_EQ(entry.path(), stateFile) << "no temporary file is left behind";
}

TEST(PlatformEmulator, ADamagedStateFileIsMovedAsideWithOneWarning) {
    // Four kinds of damage: text cut off, a list where an object belongs, a username of the wrong
    // type, and an achievement lacking its other fields. The last two are valid JSON, so parsing
    // alone would not catch them.
    const std::string cases[] = {
        "{\"version\": 1, \"players\": [",
        "[]",
        R"({"version": 1, "players": [{"username": 7}]})",
        R"({"version": 1, "players": [{"username": "a", "nickname": "A", "tokenSha256": "", "linkedSince": "",
            "dropped": false, "achievements": [{"uuid": "u"}]}]})",
    };
    for (const auto& damaged : cases) {
        SCOPED_TRACE(damaged);
        const fs::path stateFile = hamfall::testing::MakeTestFolder("platform-damaged") / "platform.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the emulator starts.
        std::ofstream(stateFile) << damaged;
        PlatformDriver p({}, stateFile);
        ASSERT_TRUE(p.emulator.Listening()) << p.emulator.Output();
        EXPECT_TRUE(p.emulator.WaitForOutput("warning: the platform state " + stateFile.string() + " is damaged"))
            << p.emulator.Output();
        fs::path aside = stateFile;
        // += extends the file name itself, giving platform.json.damaged-1, where /= would add a
        // folder level. The number is 1 because each case has a new folder.
        aside += ".damaged-1";
        EXPECT_EQ(ReadText(aside), damaged);
        // Moving the file aside does not write a new one; it appears once a player links, as the
        // end of the loop checks.
        EXPECT_FALSE(fs::exists(stateFile));
        EXPECT_NE(p.Page().find("None yet"), std::string::npos) << "it starts with no players";
        p.Link("walker", "Walker");
        EXPECT_NE(ReadText(stateFile).find("walker"), std::string::npos);
    }
}

TEST(PlatformEmulator, RefusesBadPlatformFlags) {
    // The last entry has no value after its flag. The first word of each entry is also what the
    // error output must name.
    const std::vector<std::string> cases[] = {
        {"--platform-ttl", "0"}, {"--platform-ttl", "ten"}, {"--platform-poll-interval", "-1"}, {"--platform-state"}};
    for (const auto& args : cases) {
        std::vector<std::string> all{"--port", "0"};
        all.insert(all.end(), args.begin(), args.end());
        hamfall::testing::ServicesEmulator emulator(all);
        // Waits for the process to end by itself: a bad flag must stop the start with status 2
        // instead of falling back to a default.
        EXPECT_EQ(emulator.WaitExit(), 2) << args.front();
        EXPECT_NE(emulator.Output().find(args.front()), std::string::npos) << emulator.Output();
    }
}

}  // namespace

// --- what it reads from the game's content

TEST(PlatformEmulatorSettings, ExpectsTheGamesIdsAndOffersItsBundles) {
    const fs::path content = hamfall::testing::MakeTestFolder("platform-content");
    // Starts from the real settings and replaces just the two ids, so the rest of the file stays
    // valid for the emulator.
    json settings = json::parse(ReadText(fs::path(HAMFALL_SOURCE_DIR) / "content/services.json"));
    settings["stamora"]["vendorID"] = "vendor-b";
    settings["stamora"]["productID"] = "product-b";
    std::ofstream(content / "services.json") << settings.dump();
    // No flag names this file: the emulator finds it beside the settings file it was given. The
    // angle brackets in the second id check the escaping on the page.
    std::ofstream(content / "bundles.json") << R"({"bundles": [{"id": "bundle-one"}, {"id": "bundle-<two>"}]})";

    PlatformDriver p({"--settings", (content / "services.json").string()});
    EXPECT_EQ(p.Status(p.Connect()), 404) << "the default ids are not the game's any more";
    auto c = p.Connect("", "vendor-b", "product-b");
    ASSERT_TRUE(c && c->status == 200);
    // Spelled out step by step because Link connects and polls with the driver's default ids,
    // which this emulator refuses.
    p.Confirm(c->get_header_value("X-ST-CONN-USER-CODE"), "walker", "Walker");
    auto poll = p.Poll(c->get_header_value("X-ST-CONN-TOKEN"), "product-b");
    ASSERT_TRUE(poll && poll->status == 200);
    const std::string token = json::parse(poll->body).value("token", "");
    EXPECT_EQ(p.Status(p.Achievements(token)), 404) << "another product";
    EXPECT_EQ(p.Status(p.Achievements(token, "product-b")), 200);
    const std::string page = p.Page();
    EXPECT_NE(page.find("<option value=\"bundle-one\">"), std::string::npos) << page;
    EXPECT_NE(page.find("<option value=\"bundle-&lt;two&gt;\">"), std::string::npos);
    // The game's bundles replace the built-in ones and are not added to them.
    EXPECT_EQ(page.find("stamora-walk-small"), std::string::npos);

    // Bundles it cannot read: one line naming the file, and the page offers the defaults.
    const fs::path other = hamfall::testing::MakeTestFolder("platform-content");
    fs::copy(fs::path(HAMFALL_SOURCE_DIR) / "content/services.json", other / "services.json");
    // Valid JSON with a number where the list belongs, so the fallback also covers a wrong shape
    // and not just text that fails to parse.
    std::ofstream(other / "bundles.json") << "{\"bundles\": 3}";
    PlatformDriver broken({"--settings", (other / "services.json").string()});
    EXPECT_TRUE(broken.emulator.WaitForOutput("warning: " + (other / "bundles.json").string()))
        << broken.emulator.Output();
    // Link works here because the copied settings keep the ids the driver sends by default.
    broken.Link("walker", "Walker");
    EXPECT_NE(broken.Page().find("<option value=\"stamora-walk-small\">"), std::string::npos);
}
