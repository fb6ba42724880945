// Text through the SDL2_ttf rasteriser: measuring grows with the string and the size,
// matches what is rendered, wraps to a width; the texture runs bottom-up; a missing font
// is reported once and draws nothing; Text keeps its texture until the string changes
// and stands upright on screen.
// Built when the test program can see SDL2_ttf (it links the SDL2 backend); skipped
// when the font file is not installed.
#if __has_include(<SDL_ttf.h>)
#include <gtest/gtest.h>

#include <filesystem>

#include "UiWorld.h"
#include "engine/backends/headless/SoftwareRasterizer.h"
#include "engine/backends/sdl2/SdlFont.h"
#include "engine/core/Log.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::UiWorld;

namespace {

#ifdef SKETCHORY_FONT_FILE
const char* kFont = SKETCHORY_FONT_FILE;
#else
const char* kFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
#endif

// Returns null when the file is absent. The skip itself has to sit in the test body, because
// GTEST_SKIP returns only from the function it is written in.
std::shared_ptr<SdlFont> OpenOrSkip() {
    if (!std::filesystem::exists(kFont)) return nullptr;
    return SdlFont::Open(kFont);
}

// Rows (bottom-up) that hold any visible pixel: first and last.
std::pair<int, int> InkRows(const Texture& t) {
    auto px = t.GetRawTextureData();
    // -1 stays in place when no pixel is visible enough, which lets callers tell a blank texture
    // from ink in row 0.
    int lo = -1, hi = -1;
    for (int y = 0; y < t.Height(); ++y)
        for (int x = 0; x < t.Width(); ++x)
            if (px[(size_t(y) * size_t(t.Width()) + size_t(x)) * 4 + 3] > 128) {
                // Rows are visited in ascending order, so the first hit fixes lo while hi is
                // overwritten up to the last one.
                if (lo < 0) lo = y;
                hi = y;
            }
    return {lo, hi};
}

}  // namespace

TEST(SdlFontTest, MeasuresWhatItRenders) {
    auto font = OpenOrSkip();
    if (!font) GTEST_SKIP() << kFont << " is not installed";
    ASSERT_TRUE(font->Ready());
    glm::ivec2 one = font->Measure("W", 32), two = font->Measure("WW", 32), big = font->Measure("WW", 64);
    EXPECT_GT(one.x, 10);
    // The small tolerance leaves room for rounding to whole pixels.
    EXPECT_NEAR(two.x, 2 * one.x, 2) << "two letters, twice the width";
    EXPECT_NEAR(big.x, 2 * two.x, 4) << "twice the size, twice the width";
    EXPECT_GT(big.y, two.y + 20);
    EXPECT_EQ(font->Measure("", 32), glm::ivec2(0, 0));

    // Latin, Cyrillic and Japanese all measure and render at the size they measure.
    for (const char* s : {"Sketchory", "Раскраска", "ぬりえ", "two\nlines"}) {
        glm::ivec2 m = font->Measure(s, 40);
        auto t = font->Render(s, 40, Color32(255, 255, 255, 255));
        ASSERT_TRUE(t) << s;
        EXPECT_EQ(glm::ivec2(t->Width(), t->Height()), m) << s;
        // A blank texture would give -1 here, so this proves that something was drawn.
        EXPECT_GE(InkRows(*t).first, 0) << s << " has visible pixels";
    }
    EXPECT_GT(font->Measure("two\nlines", 40).y, font->Measure("two", 40).y + font->LineHeight(40) / 2);

    // Wrapped to 200 pixels: no wider, several lines.
    const char* sentence = "A parent answers a small sum before any link opens.";
    // The third argument is the wrap width in pixels.
    glm::ivec2 wrapped = font->Measure(sentence, 30, 200);
    EXPECT_LE(wrapped.x, 200);
    EXPECT_GE(wrapped.y, 3 * font->LineHeight(30) - 2);
}

TEST(SdlFontTest, RowsRunBottomUpInTheColourAsked) {
    auto font = OpenOrSkip();
    if (!font) GTEST_SKIP() << kFont << " is not installed";
    // An underscore and a macron have ink at opposite ends of the line, so a texture with its rows
    // flipped would fail both checks.
    auto under = font->Render("_", 48, Color32(10, 200, 30, 255));
    auto over = font->Render("\u00AF", 48, Color32(10, 200, 30, 255));  // macron: a bar on top
    ASSERT_TRUE(under && over);
    EXPECT_LT(InkRows(*under).second, under->Height() / 2) << "an underscore's ink is in the lower rows";
    EXPECT_GT(InkRows(*over).first, over->Height() / 2) << "a macron's ink is in the upper rows";
    auto px = under->GetRawTextureData();
    int y = InkRows(*under).first;
    for (int x = 0; x < under->Width(); ++x) {
        const uint8_t* p = &px[(size_t(y) * size_t(under->Width()) + size_t(x)) * 4];
        // Glyph edges can be partly transparent, so the colour is compared at a fully opaque
        // pixel, and the first one is enough.
        if (p[3] == 255) {
            EXPECT_EQ(p[0], 10);
            EXPECT_EQ(p[1], 200);
            EXPECT_EQ(p[2], 30);
            break;
        }
    }
}

TEST(SdlFontTest, AMissingFontIsReportedOnceAndDrawsNothing) {
    // Has to exist before the font is opened, since the report is made during Open.
    LogCapture log;
    auto font = SdlFont::Open("/nonexistent/no-such-font.ttf");
    EXPECT_FALSE(font->Ready());
    EXPECT_EQ(log.Count("no-such-font.ttf"), 1u);
    EXPECT_EQ(font->Measure("Hello", 20), glm::ivec2(0, 0));
    EXPECT_EQ(font->Render("Hello", 20, Color32(255, 255, 255, 255)), nullptr);

    // The rasteriser is shared state that outlives the world, so it is set back to null at the end
    // of the test.
    SetFontRasterizer(font);
    UiWorld w;
    auto* text = w.Empty("label", nullptr, {200, 50})->GetObject().AddComponent<Text>();
    text->text = "Hello";
    DrawList d;
    // One direct draw and then a full frame give the text repeated chances to log again; the line
    // count below must still be the single report from Open.
    w.canvas->DrawOverlay(d);
    w.Frame();
    EXPECT_TRUE(d.vertices.empty());
    EXPECT_EQ(log.Lines().size(), 1u) << "nothing more is said while drawing";
    SetFontRasterizer(nullptr);
}

TEST(SdlFontTest, TextKeepsItsTextureUntilTheStringChanges) {
    auto font = OpenOrSkip();
    if (!font) GTEST_SKIP() << kFont << " is not installed";
    SetFontRasterizer(font);
    // Half of 1792, so font size 40 has to be rasterised at 20 pixels.
    UiWorld w(896, 504);  // canvas scale 0.5
    RectTransform* rt = w.Empty("label", nullptr, {400, 100});
    auto* text = rt->GetObject().AddComponent<Text>();
    text->text = "Hello";
    text->fontSize = 40;
    text->alignment = TextAnchor::MiddleCenter;
    DrawList d;
    w.canvas->DrawOverlay(d);
    ASSERT_TRUE(text->RenderedTexture());
    // Holding a reference keeps the first texture alive after the text replaces it. Without it,
    // `first` could dangle, and a new texture could reuse the address and defeat the pointer
    // comparisons.
    std::shared_ptr<Texture> kept = text->RenderedTexture();
    const Texture* first = kept.get();
    EXPECT_EQ(glm::ivec2(first->Width(), first->Height()), font->Measure("Hello", 20)) << "rasterised at screen size";
    ASSERT_EQ(d.vertices.size(), 4u);
    // Vertices 0 and 2 are opposite corners of the quad.
    glm::vec2 lo = d.vertices[0].position, hi = d.vertices[2].position;
    EXPECT_FLOAT_EQ(hi.x - lo.x, float(first->Width())) << "one texel per pixel";
    // The centre of an 896 x 504 screen is (448, 252); the one-pixel tolerance allows for moving
    // the quad onto whole pixels.
    EXPECT_NEAR((lo.x + hi.x) / 2, 448, 1.0f) << "centred";
    EXPECT_NEAR((lo.y + hi.y) / 2, 252, 1.0f);
    EXPECT_EQ(lo.x, std::round(lo.x)) << "on whole pixels";

    text->color = Color(1, 0, 0, 0.5f);
    // Emptied before redrawing so that vertex 0 belongs to the new draw.
    d.Clear();
    w.canvas->DrawOverlay(d);
    EXPECT_EQ(text->RenderedTexture().get(), first) << "a colour change reuses the texture";
    EXPECT_EQ(d.vertices[0].r, 255);
    EXPECT_EQ(d.vertices[0].g, 0);
    // The colour travels in the vertices, not the texture, which is why the texture can be reused.
    // Half opacity is 127.5 of 255, rounded up to 128.
    EXPECT_EQ(d.vertices[0].a, 128);

    text->text = "Hello again";
    d.Clear();
    w.canvas->DrawOverlay(d);
    // New text shows up in the texture only once the overlay is drawn again.
    EXPECT_NE(text->RenderedTexture().get(), first);
    EXPECT_GT(text->RenderedTexture()->Width(), first->Width());
    EXPECT_GT(text->PreferredSize().x, 100);
    SetFontRasterizer(nullptr);
}

TEST(SdlFontTest, TextOnScreenStandsUpright) {
    auto font = OpenOrSkip();
    if (!font) GTEST_SKIP() << kFont << " is not installed";
    SetFontRasterizer(font);
    UiWorld w(200, 100);
    // Keeps one canvas unit equal to one pixel, so the 200 x 100 label fills this small screen
    // instead of being scaled down with it.
    w.scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    auto* text = w.Empty("label", nullptr, {200, 100})->GetObject().AddComponent<Text>();
    text->text = "_";
    text->fontSize = 80;
    text->alignment = TextAnchor::MiddleCenter;
    DrawList d;
    w.canvas->DrawOverlay(d);
    // A black background means that bright pixels counted below can come only from the text.
    d.clearR = d.clearG = d.clearB = 0;
    SoftwareRasterizer r(200, 100);
    r.Render(d, [](const Texture* t) { return TexelSourceOf(*t); });
    // Screen rows run bottom-up too: the underscore's ink is below the label's middle.
    int inkLow = 0, inkHigh = 0;
    // Rows 0 to 49 are the lower half. Text drawn upside down would move the underscore's ink into
    // the other counter.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (r.Pixels()[(size_t(y) * 200 + size_t(x)) * 4] > 128) (y < 50 ? inkLow : inkHigh)++;
    EXPECT_GT(inkLow, 20);
    EXPECT_EQ(inkHigh, 0);
    // Cleared so that later tests do not inherit this font.
    SetFontRasterizer(nullptr);
}
#endif
