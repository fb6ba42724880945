// Float <-> byte colour conversions. Halves round to even because std::nearbyint follows
// the default floating-point rounding mode (round to nearest, ties to even).
#include "engine/gfx/Color.h"

#include <algorithm>
#include <cmath>

namespace engine {

uint8_t ColorChannelToByte(float value) {
    if (!(value > 0.0f)) return 0;  // also catches NaN
    const float scaled = std::min(value, 1.0f) * 255.0f;
    return static_cast<uint8_t>(std::nearbyint(scaled));
}

Color Color::FromColor32(Color32 c) {
    return {ColorChannelToFloat(c.r), ColorChannelToFloat(c.g), ColorChannelToFloat(c.b), ColorChannelToFloat(c.a)};
}

Color32 Color::ToColor32() const {
    return {ColorChannelToByte(r), ColorChannelToByte(g), ColorChannelToByte(b), ColorChannelToByte(a)};
}

}  // namespace engine
