// Colours: `Color` (four floats, nominally 0..1) and `Color32` (four bytes), RGBA order,
// with the conversions every pixel path uses. Plain values, no colour management, no
// premultiplication; the rest of the engine decides what the channels mean.
#pragma once
#include <cstdint>

namespace engine {

struct Color32;

struct Color {
    float r = 0, g = 0, b = 0, a = 0;

    constexpr Color() = default;
    constexpr Color(float r, float g, float b, float a = 1.0f) : r(r), g(g), b(b), a(a) {}

    static Color FromColor32(Color32 c);  // each byte b becomes b / 255
    Color32 ToColor32() const;            // see ColorChannelToByte

    friend constexpr bool operator==(const Color&, const Color&) = default;
};

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) : r(r), g(g), b(b), a(a) {}

    static Color32 FromColor(const Color& c) { return c.ToColor32(); }
    Color ToColor() const { return Color::FromColor32(*this); }

    friend constexpr bool operator==(const Color32&, const Color32&) = default;
};
static_assert(sizeof(Color32) == 4, "Color32 is laid out as the RGBA bytes of a pixel");

// One float channel to a byte: clamp to 0..1, multiply by 255, round halves to even
// (0.5 -> 128, 0.5/255 -> 0). NaN becomes 0.
uint8_t ColorChannelToByte(float value);

// One byte channel to a float: value / 255.
inline float ColorChannelToFloat(uint8_t value) { return value / 255.0f; }

}  // namespace engine
