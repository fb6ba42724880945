// The body part's lines over a painting and over the canvas: only the two line greys of the
// uncoloured picture, made opaque, and nothing when the sizes differ.
#include <gtest/gtest.h>

#include "game/painting/CanvasLineArt.h"
#include "game/painting/LineArt.h"

using engine::Color32;
using Quillby::Sketchory::StampLineArt;

TEST(LineArt, OnlyTheTwoLineGreysComeBackOverThePaint) {
    struct Row {
        Color32 uncoloured;
        Color32 expected;  // over red paint
    };
    const Color32 red{230, 20, 20, 255};
    const Row rows[] = {
        {{76, 76, 76, 255}, {76, 76, 76, 255}},      // dark line
        {{179, 179, 179, 255}, {179, 179, 179, 255}},  // light line
        {{179, 179, 179, 40}, {179, 179, 179, 255}},  // a translucent line edge still draws opaque
        {{255, 255, 255, 255}, red},                   // white interior keeps the paint
        {{76, 76, 76, 0}, red},                        // transparent: not a line
        {{100, 100, 100, 255}, red},                   // another grey: not a line
        {{76, 76, 77, 255}, red},                      // not a grey
    };
    const int n = int(std::size(rows));
    auto uncoloured = engine::Texture::Create(n, 1);
    auto painting = engine::Texture::Create(n, 1);
    for (int x = 0; x < n; ++x) {
        uncoloured->SetPixel32(x, 0, rows[x].uncoloured);
        painting->SetPixel32(x, 0, red);
    }
    ASSERT_TRUE(StampLineArt(*painting, *uncoloured));
    for (int x = 0; x < n; ++x) {
        const Color32 got = painting->GetPixel32(x, 0);
        EXPECT_EQ(got.r, rows[x].expected.r) << "row " << x;
        EXPECT_EQ(got.g, rows[x].expected.g) << "row " << x;
        EXPECT_EQ(got.b, rows[x].expected.b) << "row " << x;
        EXPECT_EQ(got.a, rows[x].expected.a) << "row " << x;
    }

    auto other = engine::Texture::Create(n + 1, 1);
    const auto before = other->GetPixels32();
    EXPECT_FALSE(StampLineArt(*other, *uncoloured));
    EXPECT_EQ(other->GetPixels32().size(), before.size());
}

TEST(LineArt, CanvasOverlayHoldsOnlyTheLinesOfTheClearingImage) {
    // Rows bottom-up, as the canvas buffers: a dark line, white interior, a translucent light line, outside.
    const unsigned char clear[] = {76, 76, 76, 255, 255, 255, 255, 255, 179, 179, 179, 90, 0, 0, 0, 0};
    auto lines = Quillby::Sketchory::CanvasLineArt::LinesOf(clear, 2, 2);
    ASSERT_EQ(lines->Width(), 2);
    ASSERT_EQ(lines->Height(), 2);
    EXPECT_EQ(lines->GetPixel32(0, 0).a, 255);
    EXPECT_EQ(lines->GetPixel32(0, 0).r, 76);
    EXPECT_EQ(lines->GetPixel32(1, 0).a, 0) << "the interior stays clear, so the paint shows";
    EXPECT_EQ(lines->GetPixel32(0, 1).a, 255);
    EXPECT_EQ(lines->GetPixel32(0, 1).r, 179);
    EXPECT_EQ(lines->GetPixel32(1, 1).a, 0);
}
