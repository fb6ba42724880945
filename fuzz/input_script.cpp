// Fuzzes the headless script reader (InputScript::Parse): any text is either refused with
// "FILE:LINE: reason" or read into commands that each name a line of the text and carry
// only finite numbers.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/backends/headless/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto script = engine::InputScript::Parse(text, "fuzz.txt", &error);
    if (!script) {
        if (error.rfind("fuzz.txt:", 0) != 0) std::abort();  // every refusal names the file and line
        return 0;
    }
    int lines = 1;
    for (char c : text) lines += c == '\n';
    for (const engine::ScriptCommand& c : script->commands) {
        if (c.line < 1 || c.line > lines) std::abort();
        if (!std::isfinite(c.position.x) || !std::isfinite(c.position.y) || !std::isfinite(c.amount) || c.amount < 0)
            std::abort();
    }
    return 0;
}
