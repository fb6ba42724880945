// Text without a font rasteriser: nothing is drawn, the game goes on, and the missing
// rasteriser is reported once. (Drawing with the real SDL2_ttf rasteriser is covered in
// SdlFontTest.cpp.)
#include <gtest/gtest.h>

#include "UiWorld.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

using namespace engine;
using uitest::UiWorld;

TEST(TextTest, WithoutARasterizerNothingIsDrawnAndItIsSaidOnce) {
    SetFontRasterizer(nullptr);
    UiWorld w;
    RectTransform* rt = w.Empty("label", nullptr, {300, 60});
    auto* text = rt->GetObject().AddComponent<Text>();
    text->text = "Hello";
    LogCapture log;
    DrawList d;
    w.canvas->DrawOverlay(d);
    w.canvas->DrawOverlay(d);
    w.Frame();
    EXPECT_TRUE(d.vertices.empty());
    EXPECT_EQ(log.Count("no font rasterizer installed"), 1u);
    EXPECT_EQ(text->PreferredSize(), glm::vec2(0, 0));
}
