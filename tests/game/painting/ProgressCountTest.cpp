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
        if (n > 2) {
            EXPECT_EQ(CountProgress(px, n - 2), CountProgressPlain(px, n - 2)) << "a shorter count";
        }
    }
    std::vector<uint8_t> short_(8, 255);
    EXPECT_EQ(CountProgress(short_, 10).whiteRemaining, 2) << "never beyond the buffer";
}
