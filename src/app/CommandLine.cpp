/*
 * Turns the argument list into an Options value or one error text, and holds the usage text.
 * Parsing is a single pass from left to right: a flag sets a field, an option with a value also
 * consumes the next argument, and a repeated option keeps the last value. A missing or bad value
 * or an unknown name stops the pass at once, while conflicts between options are checked after it,
 * when their order no longer matters. No path is opened or tested here.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace hamfall {

namespace {

// The number must fill the whole text, so "12x", " 12", "+12" and an empty text are refused. A
// value beyond the range of long long is reported through ec and refused too.
bool ParseInt(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// For an unsigned type from_chars takes no minus sign, so "-1" is refused instead of wrapping
// round to a huge seed.
bool ParseUnsigned(const std::string& text, std::uint64_t& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// strtod also reads "nan" and "inf", which pass every range check written as comparisons.
bool ParseDouble(const std::string& text, double& out) {
    // Needed because strtod would consume nothing here, leaving `end` at the start, which is also
    // the end of an empty text; the test below would then accept it as 0.
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // A number too large, such as "1e999", comes back as infinity and is turned away by isfinite.
    // Trailing characters fail the pointer test.
    return end == text.c_str() + text.size() && std::isfinite(out);
}

// Below a millisecond the 20 ms fixed step would wait thousands of frames and a script's
// seconds would take millions of them: such a run looks stuck, so it is refused.
constexpr double kShortestFrame = 0.001;
constexpr double kLongestFrame = 10;
// A side larger than this is no screen, and drawing it headless takes minutes and gigabytes.
constexpr long long kSmallestSide = 64;
constexpr long long kLargestSide = 8192;

}  // namespace

// The ranges and defaults are written out by hand, so a change to the limits above or to the
// defaults in Options has to be repeated here.
std::string UsageText() {
    return "Usage: hamfall [options]\n"
           "  --windowed              play in a 1280x720 window (the default)\n"
           "  --fullscreen            play full screen (F11 toggles)\n"
           "  --headless              run without a window on the virtual clock\n"
           "  --frames N              headless: run N frames\n"
           "  --dt SECONDS            headless: frame time, 0.001 to 10 (default 1/60)\n"
           "  --seed N                seed of the random source\n"
           "  --data-dir DIR          folder of the save file and log (default $XDG_DATA_HOME/hamfall)\n"
           "  --scene NAME            start in this scene\n"
           "  --input FILE            headless: JSON-lines input script\n"
           "  --dump-state FILE       headless: write the state as JSON at the end\n"
           "  --size WxH              size of the drawing surface in pixels, up to 8192x8192 (headless default "
           "1920x1080)\n"
           "  --screenshot FILE       headless: write the drawn frame as a PNG\n"
           "  --screenshot-frame N    headless: the frame to write (default the last)\n"
           "  --draw                  headless: draw every frame offscreen, as a window would (plays the same)\n"
           "  --frame-times FILE      headless: write frame,logic_ms,draw_ms,total_ms for each frame as CSV\n"
           "  --quit-after-first-frame  in a window: print \"first frame <seconds>\" (the monotonic clock)\n"
           "                          once the first frame is presented, and quit\n"
           "  --export-sounds DIR     write every sound of the game as a WAV file and exit\n"
           "  --world N               with --scene _gallery: the world to show (1 to 10)\n"
           "  --dusk F                with --scene _gallery: time of day, 0 morning to 1 dusk\n"
           "  --wipe F                with --scene _gallery: a black wipe over it at cut-off F (1 none, 0 all)\n"
           "  --physics               with --scene _gallery: the physics playground instead of a world\n"
           "  --autoplay              the game plays itself: menus, panels, aiming and firing\n"
           "  --services URL          base address of the web services (the local emulator)\n"
           "  --no-ads                no ads at all\n"
           "  --no-interstitials      no ads between screens (the free-coins video stays)\n"
           "  --ads-offline           house ads from a configuration inside the game, no service asked\n"
           "  --no-link               no reward platform link: it is neither offered nor asked\n"
           "  --help                  show this text\n";
}

// After an error the options hold whatever was read before it, so a caller must test ok() before
// using them.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Captures `i` by reference, so taking a value moves the loop past it: for "--frames 60"
        // at index 0, `i` becomes 1 here and the loop's own step makes it 2. The next argument is
        // taken whatever it looks like, so "--scene --draw" asks for a scene named "--draw".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--windowed") {
            // Of --windowed and --fullscreen the later one wins. Neither touches `headless`, so
            // --windowed does not undo --headless.
            o.fullscreen = false;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--physics") {
            o.physics = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--no-ads") {
            o.noAds = true;
        } else if (a == "--no-interstitials") {
            o.noInterstitials = true;
        } else if (a == "--ads-offline") {
            o.adsOffline = true;
        } else if (a == "--no-link") {
            o.noLink = true;
        } else if (a == "--services") {
            if (!value(o.services)) return r;
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test. It is case-sensitive, and an empty value fails it. The comma in
            // the return stores the error first and then yields `r`.
            if (o.services.rfind("http://", 0) != 0 && o.services.rfind("https://", 0) != 0)
                return r.error = "--services needs an http:// or https:// address, not '" + o.services + "'", r;
        } else if (a == "--draw") {
            o.draw = true;
        } else if (a == "--quit-after-first-frame") {
            o.quitAfterFirstFrame = true;
        } else if (a == "--frame-times") {
            if (!value(o.frameTimes)) return r;
            // An empty name is how Options says the option was not given, so taking one would drop
            // the request without a word.
            if (o.frameTimes.empty()) return r.error = "--frame-times needs a file name", r;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on, so a bad argument after --help still makes the result an error, and
            // RunApp then exits with 2.
            o.help = true;
        } else if (a == "--frames") {
            long long n;
            if (!value(v)) return r;
            // ParseInt has to come first: `n` has no value until it succeeds. The upper bound also
            // lets the cast to int below keep the number exactly. Zero frames is allowed.
            if (!ParseInt(v, n) || n < 0 || n > 100000000)
                return r.error = "--frames needs a whole number of frames, not '" + v + "'", r;
            o.frames = static_cast<int>(n);
        } else if (a == "--dt") {
            double d;
            if (!value(v)) return r;
            // ParseDouble has already refused "nan", which would slip through both comparisons
            // because each is false for it.
            if (!ParseDouble(v, d) || d < kShortestFrame || d > kLongestFrame)
                return r.error = "--dt needs a frame time from 0.001 to 10 seconds, not '" + v + "'", r;
            o.dt = d;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            if (!ParseUnsigned(v, o.seed))
                return r.error = "--seed needs a whole number from 0 to 18446744073709551615, not '" + v + "'", r;
            // Set only after a good parse; it is the one sign that tells --seed 0 from no seed,
            // since `seed` starts at 0.
            o.seedGiven = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--scene") {
            // An empty name is accepted and reads like no --scene at all: RunApp then takes its
            // start-up scene.
            if (!value(o.scene)) return r;
        } else if (a == "--input") {
            if (!value(o.inputFile)) return r;
        } else if (a == "--dump-state") {
            if (!value(o.dumpState)) return r;
        } else if (a == "--size") {
            if (!value(v)) return r;
            // Splits at the first "x": "1920x1080" gives "1920" and "1080", while "1920x1080x2"
            // leaves "1080x2", which ParseInt refuses.
            std::size_t x = v.find('x');
            long long w, h;
            // The npos test must stay first. Without an "x", x + 1 would wrap to 0 and the whole
            // text would be read as both width and height, so "1080" would pass as a square.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) ||
                w < kSmallestSide || h < kSmallestSide || w > kLargestSide || h > kLargestSide)
                return r.error =
                           "--size needs WIDTHxHEIGHT in pixels, 64 to 8192 a side, such as 1920x1080, not '" + v + "'",
                       r;
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--screenshot-frame") {
            long long n;
            if (!value(v)) return r;
            // Frames are counted from 1, so 0 is refused, and the -1 in Options can only mean that
            // no frame was named.
            if (!ParseInt(v, n) || n < 1 || n > 100000000)
                return r.error = "--screenshot-frame needs a frame number from 1, not '" + v + "'", r;
            o.screenshotFrame = static_cast<int>(n);
        } else if (a == "--export-sounds") {
            if (!value(o.exportSounds)) return r;
        } else if (a == "--world") {
            long long n;
            if (!value(v)) return r;
            if (!ParseInt(v, n) || n < 1 || n > 10)
                return r.error = "--world needs a world number from 1 to 10, not '" + v + "'", r;
            o.world = static_cast<int>(n);
        } else if (a == "--dusk") {
            double d;
            if (!value(v)) return r;
            if (!ParseDouble(v, d) || d < 0 || d > 1)
                return r.error = "--dusk needs a time of day from 0 to 1, not '" + v + "'", r;
            o.dusk = static_cast<float>(d);
        } else if (a == "--wipe") {
            double d;
            if (!value(v)) return r;
            // Only 0 to 1 can be asked for, which leaves the default of -1 free to mean no wipe.
            if (!ParseDouble(v, d) || d < 0 || d > 1)
                return r.error = "--wipe needs a cut-off from 0 to 1, not '" + v + "'", r;
            o.wipe = static_cast<float>(d);
        } else {
            // Bare words end up here as well, since there are no positional arguments.
            r.error = "Unknown option " + a;
            return r;
        }
    }
    // Said at once rather than ignored: a run without the numbers it was launched for.
    if (!o.headless && o.draw) r.error = "--draw needs --headless (a window draws every frame anyway)";
    // These checks overwrite the error rather than stop, so a windowed run with both --draw and
    // --frame-times reports only the latter. The check after this one needs `headless` set, so it
    // can never replace either message.
    if (!o.headless && !o.frameTimes.empty()) r.error = "--frame-times needs --headless";
    if (o.headless && o.quitAfterFirstFrame) r.error = "--quit-after-first-frame needs a window, not --headless";
    return r;
}

}  // namespace hamfall
