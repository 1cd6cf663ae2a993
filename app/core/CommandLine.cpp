/*
 * Turns the argument list into an Options record and holds the help text. ParseCommandLine walks
 * the arguments once from left to right; an option either sets a flag or takes the next argument
 * as its value, and the first problem found ends the walk with a message in the result's error.
 * Options read before the problem stay filled in, so a caller must look at error before it uses
 * them. Nothing is printed or acted on here, not even --help.
 */
#include "app/core/CommandLine.h"

#include <charconv>

namespace app {

namespace {
// from_chars skips no leading blanks and takes no plus sign, and the end check refuses anything
// left over: "12" passes, while "12x", " 12" and "" do not. A number too large for long long fails
// as well.
bool ParseInt(const std::string& s, long long& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

std::string UsageText() {
    return "Usage: laneweaver [options]\n"
           "\n"
           "  --help              show this text and exit\n"
           "  --version           print the version and exit\n"
           "  --data-dir DIR      keep saves in DIR (default: $XDG_DATA_HOME/laneweaver or "
           "~/.local/share/laneweaver)\n"
           "  --assets-dir DIR    read the game's data from DIR\n"
           "  --headless          run without a window\n"
           "  --seed N            seed the random numbers (same seed, same race)\n"
           "  --fullscreen        open the window full screen\n"
           "  --size WxH          window size (default 1280x720)\n"
           "  --frames N          run N frames, then quit\n"
           "  --scene S           start in scene S (build index or name) instead of the boot scene\n"
           "  --screenshot FILE   with --frames: write the last frame to FILE as PNG\n"
           "  --autoplay          (headless) let a bot play\n"
           "  --races N           with --autoplay: how many races (default 1)\n"
           "  --mode MODE         with --autoplay: career, oneway, twoway, timeattack, bomb or duel\n"
           "  --report FILE       write a JSON report of the run to FILE\n"
           "  --script FILE       run an acceptance script (headless or in the window; see the README)\n"
           "  --verbose           show the game's info lines on stderr (they always go to\n"
           "                      laneweaver.log in the data folder)\n";
}

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // When an option is repeated the last one wins, since each assignment replaces the one before.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the next argument, so that the loop does not read the value as an option
        // of its own. Whatever follows is taken as it is, dashes included.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Both bounds are allowed values. The message names the lower one only: --races 0 gives
        // "needs a whole number from 1, got '0'".
        auto number = [&](long long lo, long long hi, long long& out) {
            std::string v;
            if (!value(v)) return false;
            if (!ParseInt(v, out) || out < lo || out > hi) {
                r.error =
                    "option " + a + " needs a whole number from " + std::to_string(lo) + ", got '" + v + "'";
                return false;
            }
            return true;
        };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--assets-dir") {
            if (!value(o.assetsDir)) return r;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--report") {
            if (!value(o.report)) return r;
        } else if (a == "--script") {
            if (!value(o.script)) return r;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
        } else if (a == "--seed") {
            if (!number(0, INT64_MAX, n)) return r;
            // The range starts at 0 and ends at the largest signed value, so the cast to the
            // unsigned seed cannot change the number.
            o.seed = static_cast<uint64_t>(n);
        } else if (a == "--frames") {
            if (!number(1, 100000000, n)) return r;
            // The range fits an int, so the cast keeps the value. Without the option frames stays
            // at -1, which no accepted value can equal.
            o.frames = static_cast<int>(n);
        } else if (a == "--mode") {
            if (!value(o.mode)) return r;
            if (o.mode != "career" && o.mode != "oneway" && o.mode != "twoway" && o.mode != "timeattack" &&
                o.mode != "bomb" && o.mode != "duel") {
                r.error = "option --mode needs career, oneway, twoway, timeattack, bomb or duel, got '" +
                          o.mode + "'";
                return r;
            }
        } else if (a == "--races") {
            if (!number(1, 100000, n)) return r;
            o.races = static_cast<int>(n);
        } else if (a == "--size") {
            std::string v;
            if (!value(v)) return r;
            // Splits at the first x: "1280x720" gives 1280 and 720, while "1280x720x2" leaves
            // "720x2" for the height, which ParseInt refuses.
            auto x = v.find('x');
            long long w = 0, h = 0;
            // The npos test has to come first. Without it x + 1 would wrap to 0, and a plain "720"
            // would be read as both width and height.
            if (x == std::string::npos || !ParseInt(v.substr(0, x), w) || !ParseInt(v.substr(x + 1), h) ||
                w < 160 || h < 120 || w > 16384 || h > 16384) {
                r.error = "option --size needs WIDTHxHEIGHT, got '" + v + "'";
                return r;
            }
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else {
            r.error = "unknown option '" + a + "' (see --help)";
            return r;
        }
    }
    // What one of a pair would silently drop is refused.
    if (!o.script.empty() && !o.screenshot.empty())
        r.error = "--script and --screenshot do not go together (take screenshots from the script)";
    else if (!o.script.empty() && o.autoplay)
        r.error = "--script and --autoplay do not go together";
    return r;
}

}  // namespace app
