// The command line of `sketchory`: what to run and how. Parsing never exits the process;
// errors come back as text for main() to print with the usage.
#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

struct Options {
    bool headless = false;
    std::optional<int> frames;        // --frames N
    std::string dataDir;              // --data-dir DIR (default: SDL's preference path)
    std::string scriptFile;           // --script FILE
    std::string screenshotDir;        // --screenshots DIR
    std::optional<uint32_t> seed;     // --seed N
    glm::ivec2 size{1280, 720};       // --size WxH
    std::string paintCharacter;       // --paint CHARACTER: straight into the painting scene
    std::string statsFile;            // --stats FILE: per-frame work times and their summary
    bool help = false;
    bool version = false;
    bool listCharacters = false;      // --list-characters
    bool quiet = false;               // --quiet: the log goes off at the splash
    bool renderEveryFrame = false;    // --render-every-frame: headless frames are drawn, not only screenshots
    // Not from the command line: scene tests look at the running game after every frame.
    std::function<void(engine::Engine&, int frame)> afterFrame;
    // Not from the command line: replaces the platform's URL opener (tests record the links).
    std::function<bool(const std::string& url)> openUrl;
    // Not from the command line: the system locales a headless run reports.
    std::vector<std::string> headlessLocales;
};

std::optional<Options> ParseCommandLine(int argc, const char* const* argv, std::string* error);
const char* Usage();

}  // namespace app
