// Canvas drawing: quads in tree order with colour x group alpha, clipping by masks and
// scroll viewports, sort order between canvases, image sizing, and the pixels the
// headless rasteriser makes of it all.
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "engine/backends/headless/SoftwareRasterizer.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using uitest::UiWorld;

namespace {

// Lays out small UI trees, collects what a canvas would draw into a DrawList and checks its
// vertices and commands. A simple image is one quad of four vertices, so the tests reach the nth
// quad at vertex 4n and count quads through the vertex total. Positions are in screen pixels with
// y upwards. One test goes through RenderSystem::BuildFrame to bring several canvases together,
// and the last one hands its list to the software rasteriser and reads the pixels back.
DrawList Draw(Canvas& c) {
    DrawList list;
    c.DrawOverlay(list);
    return list;
}

// Lower-left and upper-right of the quad of command `i` (one quad per command here).
std::pair<glm::vec2, glm::vec2> QuadAt(const DrawList& d, size_t firstVertex) {
    // The index counts vertices, not commands. The corner two places after the first is the one
    // diagonally opposite.
    return {d.vertices[firstVertex].position, d.vertices[firstVertex + 2].position};
}

}  // namespace

TEST(CanvasTest, QuadsInTreeOrderWithGroupAlpha) {
    UiWorld w;
    RectTransform* back = w.Box("back", nullptr, {0, 0}, {300, 200});
    back->GetObject().GetComponent<Image>()->color = Color(1, 0, 0, 1);
    RectTransform* inner = w.Box("inner", &back->GetObject(), {0, 0}, {100, 50});
    RectTransform* front = w.Box("front", nullptr, {200, 0}, {40, 40});
    back->GetObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    inner->GetObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
    front->GetObject().GetComponent<Image>()->color = Color(0, 0, 1, 0.8f);

    DrawList d = Draw(*w.canvas);
    ASSERT_EQ(d.vertices.size(), 12u) << "three quads";
    auto [b0, b1] = QuadAt(d, 0);
    // The canvas centre is (896, 504), and half of 300 x 200 is taken off it.
    EXPECT_EQ(b0, glm::vec2(746, 404));
    EXPECT_EQ(b1, glm::vec2(1046, 604));
    EXPECT_EQ(d.vertices[0].r, 255);
    EXPECT_EQ(d.vertices[0].g, 0);
    // 0.5 * 255 is 127.5, stored as 128.
    EXPECT_EQ(d.vertices[0].a, 128) << "half the group's alpha";
    EXPECT_EQ(QuadAt(d, 4).first, glm::vec2(846, 479)) << "the child after its parent";
    // 0.5 * 0.5 * 255 is 63.75, stored as 64. The parent's group reaches the child without being
    // set on it.
    EXPECT_EQ(d.vertices[4].a, 64) << "nested groups multiply";
    EXPECT_EQ(QuadAt(d, 8).first, glm::vec2(1076, 484)) << "the later sibling last";
    EXPECT_EQ(d.vertices[8].b, 255);
    EXPECT_EQ(d.vertices[8].a, 204);
    for (auto& c : d.commands) EXPECT_FALSE(c.clip.Enabled());

    back->GetObject().SetActive(false);
    // Only the front box is left. The inner one is still active itself but lies under an inactive
    // parent.
    EXPECT_EQ(Draw(*w.canvas).vertices.size(), 4u) << "an inactive object hides its subtree";
}

TEST(CanvasTest, ScrollViewportsClipTheirContent) {
    UiWorld w;
    RectTransform* view = w.Box("view", nullptr, {0, 0}, {400, 300});
    auto* scroll = view->GetObject().AddComponent<ScrollRect>();
    RectTransform* content = w.Box("content", &view->GetObject(), {0, 0}, {1000, 1000});
    scroll->content = content;
    DrawList d = Draw(*w.canvas);
    // The clip belongs to the command, so the unclipped viewport and its clipped content cannot
    // share one.
    ASSERT_EQ(d.commands.size(), 2u);
    EXPECT_FALSE(d.commands[0].clip.Enabled()) << "the viewport's own image is not clipped by itself";
    const ClipRect& clip = d.commands[1].clip;
    // Half of 400 x 300 off the centre (896, 504) gives the lower-left corner (696, 354).
    EXPECT_EQ(clip.x, 696);
    EXPECT_EQ(clip.y, 354);
    EXPECT_EQ(clip.width, 400);
    EXPECT_EQ(clip.height, 300);

    scroll->clipViewport = false;
    EXPECT_FALSE(Draw(*w.canvas).commands.back().clip.Enabled());
}

TEST(CanvasTest, SortOrderAndNestedCanvasesInTheFrame) {
    UiWorld w;
    w.Box("low", nullptr, {0, 0}, {10, 10});
    Object* top = w.engine.CreateObject("Top canvas");
    top->AddComponent<Canvas>()->overlayOrder = 3;
    w.Box("high", top, {0, 0}, {20, 20});
    w.canvas->overlayOrder = 1;
    // A canvas inside a canvas draws as part of its parent, once.
    RectTransform* nested = w.Empty("nested", nullptr, {50, 50});
    nested->GetObject().AddComponent<Canvas>();
    w.Box("in nested", &nested->GetObject(), {0, 0}, {30, 30});

    DrawList frame;
    RenderSystem::BuildFrame(w.engine, frame);
    // Three boxes of four vertices. Had the nested canvas been drawn again on its own, there would
    // be sixteen.
    ASSERT_EQ(frame.vertices.size(), 12u);
    // Each box has its own width, so the width tells which box a quad belongs to.
    auto width = [&](size_t v) { return frame.vertices[v + 2].position.x - frame.vertices[v].position.x; };
    EXPECT_FLOAT_EQ(width(0), 10);
    EXPECT_FLOAT_EQ(width(4), 30);
    EXPECT_FLOAT_EQ(width(8), 20) << "the higher sort order on top";
}

TEST(CanvasTest, ImageSizesFromItsSprite) {
    UiWorld w(896, 504);  // canvas scale 0.5: sizes stay in canvas units
    auto texture = Texture::Create(64, 32);
    RectTransform* rt = w.Box("picture", nullptr, {0, 0}, {10, 10});
    auto* image = rt->GetObject().GetComponent<Image>();
    image->sprite = Sprite::FromTexture(texture);
    image->SetNativeSize();
    EXPECT_FLOAT_EQ(rt->Width(), 64);
    EXPECT_FLOAT_EQ(rt->Height(), 32);
    // The native size scales by 100 over the sprite's pixels per unit: 64 * 100 / 200 = 32.
    image->sprite = Sprite::Create(texture, {0, 0, 64, 32}, {0.5f, 0.5f}, 200);
    image->SetNativeSize();
    EXPECT_FLOAT_EQ(rt->Width(), 32) << "a 200 pixels-per-unit sprite is half as big";

    rt->SetSizeDelta({100, 100});
    image->preserveAspect = true;
    // The sprite is twice as wide as it is high, so in a 100 x 100 box the width limits it and the
    // height becomes 50. The rectangle is relative to the pivot in the middle, so it starts at
    // -25.
    Rect drawn = image->DrawnRect();
    EXPECT_FLOAT_EQ(drawn.width, 100);
    EXPECT_FLOAT_EQ(drawn.height, 50);
    EXPECT_FLOAT_EQ(drawn.y, -25) << "centred";

    // A raw image passes its texture window through.
    auto* raw = w.Box("raw", nullptr)->GetObject().AddComponent<RawImage>();
    raw->texture = texture;
    raw->uvRect = {0, 0, 2, 2};
    DrawList d = Draw(*w.canvas);
    // The box made for the raw image carries an ordinary Image as well, so that object draws two
    // quads. The raw image's quad is the third and starts at vertex 8.
    ASSERT_EQ(d.vertices.size(), 12u) << "two images and the raw image";
    // Coordinates above 1 must survive, since they are what makes a texture repeat.
    EXPECT_EQ(d.vertices[8 + 2].uv, glm::vec2(2, 2));
    EXPECT_EQ(d.commands.back().texture, texture.get());
}

TEST(CanvasTest, PixelsOfAClippedPicture) {
    UiWorld w(64, 32);
    // Makes one canvas unit one pixel, so the sizes below can be read as pixels.
    w.scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    // A 2 x 2 texture: red, green (bottom row), blue, white (top row).
    auto texture = Texture::Create(2, 2);
    // Point filtering keeps each quadrant a flat colour. Blending between texels would spoil the
    // exact 255 checks.
    texture->filterMode = FilterMode::Point;
    const uint8_t px[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    ASSERT_TRUE(texture->LoadRawTextureData(px));
    RectTransform* window = w.Empty("window", nullptr, {16, 16});
    window->GetObject().AddComponent<RectMask>();
    RectTransform* pic = w.Box("picture", &window->GetObject(), {0, 0}, {32, 32});
    pic->GetObject().GetComponent<Image>()->sprite = Sprite::FromTexture(texture);

    DrawList d = Draw(*w.canvas);
    // A black background lets a sum of zero mean that nothing was drawn there.
    d.clearR = d.clearG = d.clearB = 0;
    SoftwareRasterizer r(64, 32);
    // Draw commands hold plain texture pointers, so the texture has to stay alive until Render is
    // done.
    r.Render(d, [](const Texture* t) { return TexelSourceOf(*t); });
    // Four bytes per pixel, with row 0 at the bottom of the screen.
    auto at = [&](int x, int y) { return &r.Pixels()[(size_t(y) * 64 + size_t(x)) * 4]; };
    // The window spans x 24..40, y 8..24; the picture's quadrants meet at (32, 16).
    EXPECT_EQ(at(25, 9)[0], 255) << "lower left: red";
    EXPECT_EQ(at(38, 9)[1], 255) << "lower right: green";
    EXPECT_EQ(at(25, 22)[2], 255) << "upper left: blue";
    EXPECT_EQ(at(38, 22)[0] + at(38, 22)[1] + at(38, 22)[2], 3 * 255) << "upper right: white";
    // The picture itself spans x 16 to 48, so x 20 and x 44 lie inside it, and only the mask keeps
    // them black.
    EXPECT_EQ(at(20, 16)[0] + at(20, 16)[1] + at(20, 16)[2], 0) << "clipped outside the window";
    EXPECT_EQ(at(44, 16)[0] + at(44, 16)[1] + at(44, 16)[2], 0);
}
