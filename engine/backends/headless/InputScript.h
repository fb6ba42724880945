// Scripts for headless runs: pointer input at screen positions, presses of interface
// elements by object name, keys and game controller buttons (tapped or held), the left
// stick, waits and screenshots, one command per line. The format is
// documented in docs/headless.md. Parsing reports the first bad line; nothing is guessed.
#pragma once
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScriptCommand {
    enum class Kind {
        Down, Move, Up, Press, Key, KeyDown, KeyUp, Button, ButtonDown, ButtonUp, Stick,
        WaitFrames, WaitSeconds, Screenshot, Quit
    };
    Kind kind;
    glm::vec2 position{0.0f};  // Down, Move, Up (pixels, origin at the lower left); Stick (-1..1, y up)
    std::string text;          // Press: object name; Key*: key name; Button*: button name; Screenshot: file name
    double amount = 0;         // WaitFrames, WaitSeconds
    int line = 0;
};

// The game controller button names a script may use (SDL's names).
bool IsControllerButtonName(const std::string& name);

struct InputScript {
    std::vector<ScriptCommand> commands;

    // nullopt with *error = "FILE:LINE: reason" on the first bad line.
    static std::optional<InputScript> Parse(const std::string& text, const std::string& fileName, std::string* error);
    static std::optional<InputScript> Load(const std::string& path, std::string* error);
};

}  // namespace engine
