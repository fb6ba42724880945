// The tool bar and its sub-grids on a real painting canvas: which list shows after each
// tool (the eraser has none), the 0.7 s switch lock, pattern and sticker buttons by index
// and tool, the bucket's colour list with and without the bucket chosen, cyan standing for
// the rainbow bucket, and the rainbow of each list.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/painting/PaintingWorld.h"
#include "game/ui/AnimateToolsBackground.h"
#include "game/ui/SwitchToolsSubGrid.h"

using namespace paintingtest;
using Quillby::Sketchory::AnimateToolsBackground;
using Quillby::Sketchory::DrawMode;
using Quillby::Sketchory::SwitchToolsSubGrid;

namespace {

// A bar of six tool buttons (an image, and a child holding the button) over a panel with
// one sub-grid per tool but the eraser.
struct Palette {
    SwitchToolsSubGrid* bar = nullptr;
    std::vector<engine::Object*> grids;
    std::vector<AnimateToolsBackground*> lists;
    engine::Object* panel = nullptr;

    explicit Palette(PaintingWorld& w) {
        engine::Engine& e = w.engine;
        panel = &engine::CreateUiObject(e, "SubGridBackGround", nullptr)->GetObject();
        panel->GetTransform().SetLocalPosition({-133, 0, 0});
        engine::Object* column = e.CreateObject("ToolColumn");
        bar = column->AddComponent<SwitchToolsSubGrid>();
        bar->SubGridBackGround = panel;
        bar->highlighter = e.CreateObject("ToolHighlight");
        for (int i = 0; i < 6; ++i) {
            engine::RectTransform* b = engine::CreateUiObject(e, "Tool" + std::to_string(i), nullptr);
            b->GetObject().AddComponent<engine::Image>();
            b->GetTransform().SetLocalPosition({i == 0 ? -19.0f : 6.0f, 300.0f - 120.0f * float(i), 0});
            engine::CreateUiObject(e, "Touch", &b->GetObject())->GetObject().AddComponent<engine::Button>();
            bar->ToolBtn.push_back(&b->GetObject());
            engine::Object* grid = nullptr;
            if (i < 5) {
                grid = e.CreateObject("Grid" + std::to_string(i));
                grid->SetActive(false);
                grid->SetParent(panel, false);
                auto* list = grid->AddComponent<AnimateToolsBackground>();
                list->HiLighter = e.CreateObject("Highlight" + std::to_string(i));
                list->initXPos = -35, list->targetXPos = -74;
                lists.push_back(list);
            }
            grids.push_back(grid);
        }
        bar->ToolGrids = grids;
        grids[0]->SetActive(true);
    }

    // A button of list `i` named `name`; its index in the list is its pattern or sticker.
    engine::Object* Add(engine::Engine& e, int i, const std::string& name, const std::string& tag = "Untagged") {
        engine::RectTransform* r = engine::CreateUiObject(e, name, grids[size_t(i)]);
        r->GetObject().tag = tag;
        r->SetAnchoredPosition({-35, -100.0f * float(lists[size_t(i)]->Child.size())});
        lists[size_t(i)]->Child.push_back(&r->GetObject());
        return &r->GetObject();
    }

    std::vector<int> Shown() const {
        std::vector<int> out;
        for (size_t i = 0; i < grids.size(); ++i)
            if (grids[i] && grids[i]->ActiveSelf()) out.push_back(int(i));
        return out;
    }
    engine::Color Tint(int i) const { return bar->ToolBtn[size_t(i)]->GetComponent<engine::Image>()->color; }
};

constexpr engine::Color kUntinted{1, 1, 1, 1}, kChosenTint{1, 0.9607843f, 0, 1};

}  // namespace

TEST(ToolPaletteTest, EachToolShowsItsListAndTheEraserNone) {
    PaintingWorld w("palette-lists");
    ASSERT_TRUE(w.Settle());
    Palette p(w);
    w.Frame();
    struct Step {
        int tool;
        DrawMode mode;            // at the press, before the panel moves
        std::vector<int> shown;   // once the panel is out again
    };
    const Step steps[] = {
        {1, DrawMode::Default, {1}},  {5, DrawMode::Eraser, {}},        {2, DrawMode::Pattern, {2}},
        {3, DrawMode::FloodFillPattern, {3}}, {4, DrawMode::Sticker, {4}}, {5, DrawMode::Eraser, {}},
        {0, DrawMode::CustomBrush, {0}},
    };
    int previous = 0;
    for (const Step& s : steps) {
        p.bar->OnClickSwitchGrid(s.tool);
        EXPECT_EQ(w.paint->drawMode, s.mode) << "tool " << s.tool << " is chosen at the press";
        EXPECT_EQ(p.Tint(s.tool), kChosenTint);
        if (previous != s.tool) EXPECT_EQ(p.Tint(previous), kUntinted);
        w.Frames(10);
        EXPECT_EQ(p.Shown(), previous == 5 ? std::vector<int>{} : std::vector<int>{previous})
            << "the old list stays while the panel slides in";
        w.Frames(45);
        EXPECT_EQ(p.Shown(), s.shown) << "tool " << s.tool;
        EXPECT_FLOAT_EQ(p.panel->GetTransform().LocalPosition().x, s.tool == 5 ? 50.0f : -133.0f) << "tool " << s.tool;
        EXPECT_FLOAT_EQ(p.bar->ToolBtn[size_t(s.tool)]->GetTransform().LocalPosition().x, -19.0f);
        EXPECT_FLOAT_EQ(p.bar->highlighter->GetTransform().Position().y,
                        p.bar->ToolBtn[size_t(s.tool)]->GetTransform().Position().y);
        EXPECT_EQ(p.bar->currentIndex, s.tool);
        EXPECT_FALSE(p.bar->IsChanging);
        previous = s.tool;
    }
}

// Presses during the 0.7 s of panel motion are ignored entirely; from then on they count.
TEST(ToolPaletteTest, SecondPressWithinTheSwitchIsIgnored) {
    PaintingWorld w("palette-lock");
    ASSERT_TRUE(w.Settle());
    Palette p(w);
    w.Frame();
    p.bar->OnClickSwitchGrid(1);
    int ran = 0;
    for (int frame : {1, 21, 25, 40}) {  // 0.35 s (the panel has just come in) and 0.67 s included
        w.Frames(frame - ran);
        ran = frame;
        p.bar->OnClickSwitchGrid(5);
        EXPECT_EQ(w.paint->drawMode, DrawMode::Default) << "a press " << frame << " frames in";
        EXPECT_EQ(p.Tint(5), kUntinted);
    }
    w.Frames(44 - ran);  // 0.73 s
    p.bar->OnClickSwitchGrid(5);
    EXPECT_EQ(w.paint->drawMode, DrawMode::Eraser);
    EXPECT_EQ(p.Tint(5), kChosenTint);
}

TEST(ToolPaletteTest, PatternAndStickerButtonsGoByIndexAndTool) {
    PaintingWorld w("palette-patterns");
    ASSERT_TRUE(w.Settle());
    Palette p(w);
    for (int i = 0; i < 5; ++i) w.paint->customPatterns.push_back(BodyPartImage("pattern", 16, 16));
    std::vector<engine::Object*> patterns, stickers;
    for (int i = 0; i < 5; ++i) patterns.push_back(p.Add(w.engine, 2, "Pattern" + std::to_string(i)));
    for (int i = 0; i < 4; ++i) stickers.push_back(p.Add(w.engine, 4, "Sticker" + std::to_string(i)));
    w.Frame();
    engine::Preferences& prefs = w.engine.Prefs();

    p.bar->SubGridStatus(2);  // the roller's list shows
    w.paint->SetDrawMode(3, false);
    p.lists[2]->OnClick(patterns[3]);
    EXPECT_EQ(prefs.GetInt("PatternModeTexture"), 3);
    EXPECT_EQ(w.paint->selectedPattern, 3);
    w.Frames(30);
    EXPECT_FLOAT_EQ(patterns[3]->GetComponent<engine::RectTransform>()->AnchoredPosition().x, -74.0f) << "slid out";
    EXPECT_FLOAT_EQ(p.lists[2]->HiLighter->GetTransform().Position().y, patterns[3]->GetTransform().Position().y);

    w.paint->SetDrawMode(5, false);
    p.lists[2]->OnClick(patterns[1]);
    EXPECT_EQ(prefs.GetInt("PatternModeTexture"), 3) << "in the eraser a pattern button applies nothing";
    EXPECT_EQ(w.paint->selectedPattern, 3);
    EXPECT_EQ(w.paint->drawMode, DrawMode::Eraser);

    p.bar->SubGridStatus(4);
    EXPECT_EQ(p.Shown(), std::vector<int>{4});
    w.paint->SetDrawMode(7, false);
    p.lists[4]->OnClick(stickers[2]);
    EXPECT_EQ(w.paint->CurrentSticker, 2);
    w.Frames(30);
    // The chosen button of each list is kept and slid out again when the list reappears.
    p.grids[4]->SetActive(false);
    stickers[2]->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-35, -200});
    p.grids[4]->SetActive(true);
    w.Frames(30);
    EXPECT_FLOAT_EQ(stickers[2]->GetComponent<engine::RectTransform>()->AnchoredPosition().x, -74.0f);
    EXPECT_EQ(w.paint->animatedTools, p.lists[4]) << "the list shown last is the engine's";
}

// The bucket's list: a colour with the bucket already chosen changes only the paint; with
// another tool it chooses the bucket; cyan gives a cyan bucket now and the rainbow bucket
// the next time the bucket is picked from the bar; the rainbow bucket button picks it at once.
TEST(ToolPaletteTest, BucketListColoursAndTheRainbowInEachList) {
    PaintingWorld w("palette-bucket");
    ASSERT_TRUE(w.Settle());
    Palette p(w);
    engine::Object* rainbowBucket = p.Add(w.engine, 3, "RainbowBucket");
    engine::Object* orange = p.Add(w.engine, 3, "Orange");
    engine::Object* cyan = p.Add(w.engine, 3, "Cyan");
    engine::Object* unlisted = p.Add(w.engine, 3, "Sparkly");
    w.Frame();
    engine::Preferences& prefs = w.engine.Prefs();
    AnimateToolsBackground* bucket = p.lists[3];

    struct Case {
        const char* what;
        int toolBefore;  // SetDrawMode before the press
        engine::Object* button;
        DrawMode mode;
        engine::Color32 paint;
        const char* remembered;
    };
    const Case cases[] = {
        {"orange while the pencil is chosen", 0, orange, DrawMode::FloodFill, {255, 148, 16, 255}, "255,148,16,Orange"},
        {"orange again, the bucket chosen", -1, orange, DrawMode::FloodFill, {255, 148, 16, 255}, "255,148,16,Orange"},
        {"an unlisted name keeps the colour", -1, unlisted, DrawMode::FloodFill, {255, 148, 16, 255}, "255,148,16,Sparkly"},
        {"cyan while the eraser is chosen", 5, cyan, DrawMode::FloodFill, {0, 255, 255, 255}, "0,255,255,Multi"},
    };
    for (const Case& c : cases) {
        if (c.toolBefore >= 0) w.paint->SetDrawMode(c.toolBefore, false);
        w.paint->paintColor = {1, 2, 3, 255};  // shows whether the list set the colour
        if (c.toolBefore < 0) w.paint->drawMode = DrawMode::FloodFill;
        bucket->OnClickFloodFill(c.button);
        EXPECT_EQ(w.paint->drawMode, c.mode) << c.what;
        if (c.button != unlisted) EXPECT_EQ(w.paint->paintColor, c.paint) << c.what;
        EXPECT_EQ(prefs.GetString("FloodFillModeColor"), c.remembered) << c.what;
        EXPECT_EQ(bucket->previousObj, c.button) << c.what;
    }
    w.Frames(30);
    EXPECT_FLOAT_EQ(cyan->GetTransform().LocalPosition().x, -74.0f);
    EXPECT_FLOAT_EQ(orange->GetTransform().LocalPosition().x, -35.0f) << "the previous choice slid back";
    w.paint->SetDrawMode(2, false);
    EXPECT_EQ(w.paint->drawMode, DrawMode::FloodFillPattern) << "after cyan the bar's bucket is the rainbow bucket";

    // The rainbow of each list.
    w.paint->SetDrawMode(0, false);
    bucket->OnClickRainbowFloodFill(rainbowBucket);
    EXPECT_EQ(w.paint->drawMode, DrawMode::FloodFillPattern);
    EXPECT_EQ(bucket->previousObj, rainbowBucket);
    const std::pair<int, const char*> colourLists[] = {{1, "DefaultModeColor"}, {0, "CustomModeColor"}};
    for (auto [list, key] : colourLists) {
        engine::Object* red = p.Add(w.engine, list, "Red");
        engine::Object* multi = p.Add(w.engine, list, "Multi", "MultiColorBtn");
        w.paint->SetDrawMode(int(SwitchToolsSubGrid::ToolOfIndex(list)), false);
        p.lists[size_t(list)]->OnClick(red);
        EXPECT_FALSE(w.paint->MultiColor) << key;
        EXPECT_EQ(prefs.GetString(key), "255,0,0,Red");
        p.lists[size_t(list)]->OnClick(multi);
        EXPECT_TRUE(w.paint->MultiColor) << key;
        EXPECT_EQ(prefs.GetString(key), "Multi");
    }
}
