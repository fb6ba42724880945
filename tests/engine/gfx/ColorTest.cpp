// Colour conversions: float channels to bytes with clamping and halves to even, bytes to
// floats, and the round trip every byte value must survive.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/gfx/Color.h"

using namespace engine;

TEST(ColorTest, ExactHalvesRoundToTheEvenByte) {
    int halves = 0;
    for (int k = 0; k < 255; ++k) {
        // Find a float whose product with 255 is exactly k + 0.5, if one exists.
        const float target = k + 0.5f;
        float c = target / 255.0f;
        for (int step = 0; step < 4 && c * 255.0f != target; ++step)
            c = std::nextafter(c, c * 255.0f < target ? 2.0f : 0.0f);
        if (c * 255.0f != target) continue;
        ++halves;
        const int even = (k % 2 == 0) ? k : k + 1;
        EXPECT_EQ(ColorChannelToByte(c), even) << "k = " << k;
    }
    EXPECT_GT(halves, 100);  // the search must actually exercise ties, not skip them all
    EXPECT_EQ(ColorChannelToByte(0.5f), 128);
}

TEST(ColorTest, OutOfRangeAndNonFiniteValuesClamp) {
    struct Row { float in; int out; };
    const Row rows[] = {
        {-1.0f, 0}, {-0.0f, 0}, {0.0f, 0}, {1.0f, 255}, {1.5f, 255},
        {std::numeric_limits<float>::infinity(), 255}, {-std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {0.2f, 51},      // 51.0000008 -> 51
        {0.9999f, 255},  // 254.97 -> 255
        {0.0021f, 1},    // 0.5355 -> 1, just above a half
    };
    for (const Row& r : rows) EXPECT_EQ(ColorChannelToByte(r.in), r.out) << "in = " << r.in;
}

TEST(ColorTest, EveryByteSurvivesTheTripThroughFloat) {
    for (int v = 0; v < 256; ++v) {
        const Color32 c(uint8_t(v), uint8_t(255 - v), uint8_t(v / 2), uint8_t(v ^ 0x55));
        const Color f = c.ToColor();
        EXPECT_FLOAT_EQ(f.r, v / 255.0f);
        EXPECT_EQ(f.ToColor32(), c);
        EXPECT_EQ(Color32::FromColor(Color::FromColor32(c)), c);
    }
}
