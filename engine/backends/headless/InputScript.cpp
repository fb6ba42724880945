/*
 * Turns script text into a list of commands that a headless run can replay. Load reads the file
 * and hands its text to Parse, which strips comments, splits each line into words and checks them
 * by verb before appending one command. Number syntax, ranges and button names are checked here,
 * so a mistake ends parsing with its line number rather than surfacing in the middle of a run. No
 * partial script is returned on failure.
 */
#include "engine/backends/headless/InputScript.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/Files.h"

namespace engine {
namespace {
// Far beyond any screen and any run, small enough for a float and a frame counter.
constexpr double kMaxPosition = 1e6;
constexpr double kMaxWaitFrames = 1e9;

// The whole string must be the number: "1.5x" fails because parsing stops before the end, and so
// do an empty string and a leading plus sign. Since std::from_chars ignores the locale, the
// decimal mark is a point everywhere. After a failure out may already have been written, so
// callers must go by the result.
bool ParseNumber(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto r = std::from_chars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end && std::isfinite(out);  // rejects NaN and infinities
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// Both ends are included. The range is tested only once parsing has succeeded, so an unset out is
// never read.
bool ParseStickValue(const std::string& s, double& out) { return ParseNumber(s, out) && out >= -1 && out <= 1; }

// Returns the text after the keyword with its inner spaces kept, so "press Main Menu" gives "Main
// Menu". The keyword must occur in the line; Parse passes the first word, which makes the first
// match the right one.
std::string Rest(const std::string& line, const std::string& keyword) {
    size_t at = line.find(keyword) + keyword.size();
    size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string::npos) return {};
    size_t end = line.find_last_not_of(" \t\r");
    return line.substr(start, end - start + 1);
}
}  // namespace

// The match is exact and case-sensitive: "dpup" is accepted, "DpUp" is not.
bool IsControllerButtonName(const std::string& name) {
    static const char* const kNames[] = {"a",         "b",          "x",           "y",
                                         "back",      "guide",      "start",       "leftstick",
                                         "rightstick", "leftshoulder", "rightshoulder", "dpup",
                                         "dpdown",    "dpleft",     "dpright",     "misc1",
                                         "paddle1",   "paddle2",    "paddle3",     "paddle4",
                                         "touchpad"};
    for (const char* n : kNames)
        if (name == n) return true;
    return false;
}

std::optional<InputScript> InputScript::Parse(const std::string& text, const std::string& fileName, std::string* error) {
    InputScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Captures number by reference, so the message names the line being read at the time of the
    // failure. A null error pointer just drops the message.
    auto fail = [&](const std::string& why) {
        if (error) *error = fileName + ":" + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    using K = ScriptCommand::Kind;
    while (std::getline(in, line)) {
        ++number;
        // The comment is cut before anything else looks at the line, so a name can't contain a
        // hash sign. Lines left blank are skipped but still counted.
        if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        auto w = Words(line);
        if (w.empty()) continue;
        // Quit is only a placeholder kind; each branch that reaches push_back sets its own.
        ScriptCommand c{K::Quit, {0.0f, 0.0f}, {}, 0, 0};
        c.line = number;
        const std::string& verb = w[0];
        if (verb == "down" || verb == "move" || verb == "up") {
            double x, y;
            if (w.size() != 3 || !ParseNumber(w[1], x) || !ParseNumber(w[2], y))
                return fail(verb + " needs two numbers: " + verb + " X Y");
            // Checked while the values are still doubles, before they are narrowed to float.
            if (std::fabs(x) > kMaxPosition || std::fabs(y) > kMaxPosition)
                return fail(verb + " position out of range (at most 1000000 pixels either way): " + w[1] + " " + w[2]);
            c.kind = verb == "down" ? K::Down : verb == "move" ? K::Move : K::Up;
            c.position = {float(x), float(y)};
        } else if (verb == "press" || verb == "key" || verb == "keydown" || verb == "keyup" || verb == "screenshot") {
            // Taken from the line rather than from the split words, because names may contain
            // spaces.
            c.text = Rest(line, verb);
            if (c.text.empty()) return fail(verb + " needs a name");
            c.kind = verb == "press"     ? K::Press
                     : verb == "key"     ? K::Key
                     : verb == "keydown" ? K::KeyDown
                     : verb == "keyup"   ? K::KeyUp
                                         : K::Screenshot;
            // HeadlessPlatform joins this name to its screenshot folder, so it must be a plain
            // file name.
            if (c.kind == K::Screenshot && !Files::IsSafeName(c.text))
                return fail("screenshot name must be a plain file name: " + c.text);
        } else if (verb == "button") {
            if (w.size() < 2 || w.size() > 3 || (w.size() == 3 && w[2] != "down" && w[2] != "up"))
                return fail("button needs a name and maybe down or up: button a, button a down, button a up");
            if (!IsControllerButtonName(w[1])) return fail("unknown controller button \"" + w[1] + "\"");
            c.text = w[1];
            c.kind = w.size() == 2 ? K::Button : w[2] == "down" ? K::ButtonDown : K::ButtonUp;
        } else if (verb == "stick") {
            double x, y;
            if (w.size() != 3 || !ParseStickValue(w[1], x) || !ParseStickValue(w[2], y))
                return fail("stick needs two numbers from -1 to 1: stick X Y");
            c.kind = K::Stick;
            c.position = {float(x), float(y)};
        } else if (verb == "wait") {
            if (w.size() != 2) return fail("wait needs one amount: wait 10 (frames) or wait 1.5s (seconds)");
            std::string amount = w[1];
            // A trailing s selects seconds: "1.5s" becomes 1.5 seconds, while "10" stays a frame
            // count. A lone "s" leaves an empty string, which ParseNumber rejects.
            bool seconds = !amount.empty() && amount.back() == 's';
            if (seconds) amount.pop_back();
            double v;
            if (!ParseNumber(amount, v) || v < 0) return fail("wait amount is not a non-negative number: " + w[1]);
            // Dividing by 60 gives both units the same ceiling at 60 frames a second: 1e9 frames,
            // or about 16.7 million seconds.
            if (v > (seconds ? kMaxWaitFrames / 60 : kMaxWaitFrames)) return fail("wait amount too large: " + w[1]);
            // The limit above must come first, as it keeps the cast to long long in range. The
            // round trip turns 2.5 into 2 and so rejects it, while 10.0 passes.
            if (!seconds && v != static_cast<double>(static_cast<long long>(v))) return fail("a frame count must be whole: " + w[1]);
            c.kind = seconds ? K::WaitSeconds : K::WaitFrames;
            c.amount = v;
        } else if (verb == "quit") {
            c.kind = K::Quit;
        } else {
            return fail("unknown command \"" + verb + "\"");
        }
        script.commands.push_back(c);
    }
    // Text with no commands is valid and gives an empty script, which ScriptFinished reports as
    // finished at once.
    return script;
}

// The path doubles as the file name in Parse's messages. If reading fails, Parse isn't called and
// the error is left to Files::ReadAll.
std::optional<InputScript> InputScript::Load(const std::string& path, std::string* error) {
    auto bytes = Files::ReadAll(path, error, 4u << 20);
    if (!bytes) return std::nullopt;
    return Parse(std::string(bytes->begin(), bytes->end()), path, error);
}

}  // namespace engine
