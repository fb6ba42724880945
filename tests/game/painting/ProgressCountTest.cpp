// The save-and-evaluate counts: what each kind of pixel counts as, and the vectorised
// paths agreeing with the plain loop on every length (whole vectors and leftovers).
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "game/painting/ProgressCount.h"

using namespace Quillby::Sketchory;

TEST(ProgressCountTest, WhatEachPixelCountsAs) {
    const struct Row {
        uint8_t r, g, b, a;
        ProgressCounts expected;  // black, unpainted, white, light blue
    } rows[] = {
        {76, 76, 76, 255, {1, 1, 0, 0}},      // outline
        {179, 179, 179, 1, {1, 1, 0, 0}},     // light outline, faint
        {76, 76, 76, 0, {0, 1, 0, 0}},        // outline colour, transparent: unpainted only
        {255, 255, 255, 255, {0, 1, 1, 0}},   // white interior
        {255, 255, 255, 150, {0, 1, 0, 1}},   // faint white
        {225, 245, 255, 3, {0, 1, 0, 1}},     // the light-blue marker
        {225, 255, 255, 1, {0, 0, 0, 0}},     // the initial paint layer's marker is not in the list
        {255, 0, 0, 199, {0, 0, 0, 1}},       // painted, alpha 199: still light blue
        {255, 0, 0, 200, {0, 0, 0, 0}},       // painted
        {77, 76, 76, 255, {0, 0, 0, 0}},      // almost grey
    };
    for (const Row& r : rows) {
        std::vector<uint8_t> px{r.r, r.g, r.b, r.a};
        EXPECT_EQ(CountProgress(px, 1), r.expected) << int(r.r) << "," << int(r.g) << "," << int(r.b) << "," << int(r.a);
    }
}

constexpr ProgressPass kPasses[] = {ProgressPass::Sse2, ProgressPass::Avx2, ProgressPass::Avx512};

TEST(ProgressCountTest, FastPathsMatchThePlainLoop) {
    const uint8_t palette[][4] = {{76, 76, 76, 255},  {179, 179, 179, 0}, {255, 255, 255, 255}, {255, 255, 255, 2},
                                  {225, 245, 255, 9}, {1, 2, 3, 4},       {225, 255, 255, 1},  {0, 0, 0, 200}};
    std::mt19937 rng(3);
    for (size_t n : {0u, 1u, 3u, 4u, 7u, 8u, 9u, 31u, 1000u, 4099u}) {
        std::vector<uint8_t> px(n * 4);
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* c = palette[rng() % 8];
            std::copy(c, c + 4, px.begin() + ptrdiff_t(i * 4));
            if (rng() % 5 == 0) px[i * 4 + 3] = uint8_t(rng());  // any alpha
        }
        EXPECT_EQ(CountProgress(px, n), CountProgressPlain(px, n)) << n << " pixels";
        for (ProgressPass pass : kPasses) {
            if (!ProgressPassRuns(pass)) continue;
            EXPECT_EQ(CountProgressWith(pass, px, n), CountProgressPlain(px, n)) << n << " pixels, pass " << int(pass);
        }
        if (n > 2) {
            EXPECT_EQ(CountProgress(px, n - 2), CountProgressPlain(px, n - 2)) << "a shorter count";
        }
    }
    std::vector<uint8_t> short_(8, 255);
    EXPECT_EQ(CountProgress(short_, 10).whiteRemaining, 2) << "never beyond the buffer";
}

// Pixels one bit away from each counted colour (any of the 32 bits) at the alpha values where
// a count changes, and every alpha of each colour: each pass counts what the plain loop
// counts, with the pixel in every lane position of a 16-pixel step among plain paint.
TEST(ProgressCountTest, EveryPassAgreesNextToEachColour) {
    const uint32_t colours[] = {0x004C4C4Cu, 0x00B3B3B3u, 0x00FFFFFFu, 0x00FFF5E1u, 0x00FFFFE1u, 0x00000000u};
    std::vector<uint32_t> words;
    for (uint32_t rgb : colours) {
        for (uint32_t a = 0; a < 256; ++a) words.push_back(rgb | a << 24);
        for (int bit = 0; bit < 32; ++bit)
            for (uint32_t a : {0u, 1u, 2u, 3u, 199u, 200u, 254u, 255u}) words.push_back((rgb | a << 24) ^ (1u << bit));
    }
    const uint32_t paint = 0xC8102030u;
    for (ProgressPass pass : kPasses) {
        if (!ProgressPassRuns(pass)) continue;
        int wrong = 0;
        for (size_t w = 0; w < words.size(); ++w) {
            std::vector<uint8_t> px(16 * 4);
            for (size_t k = 0; k < 16; ++k) {
                const uint32_t v = k == w % 16 ? words[w] : paint;
                for (int b = 0; b < 4; ++b) px[k * 4 + size_t(b)] = uint8_t(v >> (8 * b));
            }
            if (CountProgressWith(pass, px, 16) != CountProgressPlain(px, 16) && wrong++ < 5)
                ADD_FAILURE() << "pass " << int(pass) << ", pixel 0x" << std::hex << words[w] << " in lane " << std::dec
                              << w % 16;
        }
    }
}
