// Shortest round-trip float text through std::to_chars.
#include "game/painting/GameText.h"

#include <charconv>
#include <cmath>

namespace Quillby::Sketchory {

std::string FloatString(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    std::string s(buf, r.ptr);
    // to_chars writes "1e-05"; the game's texts have always read "1E-05".
    if (auto e = s.find('e'); e != std::string::npos) s[e] = 'E';
    return s;
}

}  // namespace Quillby::Sketchory
