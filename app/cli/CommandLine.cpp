/*
 * Turns the argument list into an Options value in one left-to-right pass that starts at argv[1].
 * An option with a value consumes the following argument too, and a repeated option overwrites
 * what the earlier one stored. The first bad argument ends the pass with nullopt and a message, so
 * the caller gets a complete set of options or none.
 */
#include "app/cli/CommandLine.h"

#include <charconv>
#include <cstring>

namespace app {
namespace {
// Succeeds only when from_chars consumes the whole text: "12" passes, while "", "12x", " 12" and
// "+12" fail, as does a number outside T's range. For an unsigned T a minus sign fails too, so
// --seed takes 0 to 4294967295.
template <class T>
bool ParseInt(const char* s, T& out) {
    const char* end = s + std::strlen(s);
    auto r = std::from_chars(s, end, out);
    return r.ec == std::errc() && r.ptr == end;
}
}  // namespace

const char* Usage() {
    return "usage: sketchory [options]\n"
           "  (no options)          the game in a window; headless when no display is available\n"
           "  --headless            no window: fixed 1/60 s step, scripted input\n"
           "  --frames N            stop after N frames\n"
           "  --script FILE         pointer input, presses, waits and screenshots (docs/headless.md)\n"
           "  --screenshots DIR     where the script's screenshots go\n"
           "  --data-dir DIR        the persistent data folder (default: the per-user folder)\n"
           "  --seed N              seed of the random source\n"
           "  --size WxH            screen size in pixels (default 1280x720)\n"
           "  --render-every-frame  headless: draw every frame in software, not only screenshots\n"
           "  --list-characters     one line per character: category, index in category, name, body parts\n"
           "  --paint CHARACTER     paint CHARACTER (a folder name under Characters/) straight away\n"
           "  --stats FILE          per frame: milliseconds of update, render and present; a summary at exit\n"
           "  --quiet               no log lines once the game has started\n"
           "  --version, --help\n";
}

std::optional<Options> ParseCommandLine(int argc, const char* const* argv, std::string* error) {
    Options o;
    // Returns nullopt itself, so that each error below is a single return statement. A null
    // `error` just drops the text.
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Steps i onto the value, so the loop does not read it again as an option. The value is
        // taken whatever it looks like: after "--script --quiet" the script file is "--quiet".
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--frames") {
            const char* v = value("N");
            int n = 0;
            // Zero is a real limit (no frames at all), unlike a missing --frames, which leaves
            // o.frames empty.
            if (!v || !ParseInt(v, n) || n < 0) return fail("--frames needs a whole number of frames, 0 or more");
            o.frames = n;
        } else if (a == "--seed") {
            const char* v = value("N");
            uint32_t n = 0;
            if (!v || !ParseInt(v, n)) return fail("--seed needs a whole number");
            o.seed = n;
        } else if (a == "--data-dir" || a == "--script" || a == "--screenshots" || a == "--stats") {
            const char* v = value("DIR");
            // An empty argument is refused like a missing one, because an empty string in these
            // fields means that the option was not given.
            if (!v || !*v) return fail(a + " needs a path");
            (a == "--data-dir"  ? o.dataDir
             : a == "--script"  ? o.scriptFile
             : a == "--stats"   ? o.statsFile
                                : o.screenshotDir) = v;
        } else if (a == "--render-every-frame") {
            o.renderEveryFrame = true;
        } else if (a == "--list-characters") {
            o.listCharacters = true;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--paint") {
            const char* v = value("CHARACTER");
            if (!v || !*v) return fail("--paint needs a character name");
            o.paintCharacter = v;
        } else if (a == "--size") {
            const char* v = value("WxH");
            std::string s = v ? v : "";
            size_t x = s.find('x');
            int w = 0, h = 0;
            // For "1280x720" x is 4, which gives "1280" and "720". The npos test has to come
            // first: npos + 1 wraps to 0, so the second substr would return the whole text.
            // "640x480x2" fails because the second part is "480x2".
            if (x == std::string::npos || !ParseInt(s.substr(0, x).c_str(), w) || !ParseInt(s.substr(x + 1).c_str(), h) ||
                w < 64 || h < 64 || w > 8192 || h > 8192)
                return fail("--size needs WIDTHxHEIGHT, each 64 to 8192");
            o.size = {w, h};
        } else {
            return fail("unknown option \"" + a + "\"");
        }
    }
    return o;
}

}  // namespace app
