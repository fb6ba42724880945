// The palette's objects, pictures and bindings (layout in canvas units, y up).
#include "app/scenes/PaintingScenePalette.h"

#include <cmath>
#include <string>
#include <vector>

#include "app/scenes/PaintingPictureNames.h"
#include "app/scenes/SceneAssets.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/AnimateToolsBackground.h"
#include "game/ui/CanvasMatchwidth.h"
#include "game/ui/EelementEffect.h"
#include "game/ui/PlayAudio.h"
#include "game/ui/SwitchToolsSubGrid.h"
#include "game/ui/UndoButton.h"

namespace app {
namespace {
using Quillby::Sketchory::AnimateToolsBackground;
using Quillby::Sketchory::DaublyManager;
using Quillby::Sketchory::PlayAudio;
using Quillby::Sketchory::SwitchToolsSubGrid;
using Quillby::Sketchory::UndoButton;

// The tool bar: a column of buttons kColumnInset from the right edge, the six tools and
// the undo button below them.
constexpr float kColumnInset = kPaletteBarWidth / 2;
constexpr float kToolPitch = 136, kToolSize = 122;
constexpr int kBarRows = 7;
constexpr glm::vec2 kToolTouch{196, kToolPitch};  // the whole row of the bar answers a finger
// The sub-grid panel, in the holder's units (the holder is drawn at 0.91): hidden behind
// the bar at x 70, shown left of it at -120; 180 wide.
constexpr float kPanelIn = 70, kPanelOut = -120, kPanelWidth = 180;
// Shorter than the screen and lowered: the overlay's settings button sits above its top.
constexpr float kPanelMargins = 150, kPanelDrop = 65;  // the next entry peeks out at the bottom
// Entries 134 apart, each answering over its whole row: at least 48 dp on a 6-inch
// 2340 x 1080 phone (0.91 x 134 canvas units of 1080 / 1008 pixels at 430 pixels per inch).
constexpr float kItemPitch = 134, kItemSize = 104, kItemRestX = -80, kItemChosenX = -110, kListPad = 10;
constexpr glm::vec2 kItemTouch{176, kItemPitch};
static_assert(kColumnInset + 0.91f * (kPanelWidth - kPanelOut) <= kPaletteBarWidth + kPaletteListReach,
              "an open list stays within the reach the header promises");
constexpr engine::Color kBarColour{1.0f, 0.97f, 0.89f, 1};
constexpr engine::Color kPanelColour{1, 1, 1, 0.94f};

std::shared_ptr<engine::Sprite> SpriteOf(const TexturePtr& t) {
    return t ? engine::Sprite::FromTexture(t) : nullptr;
}

// A round button face: white with a soft rim; the tool bar tints it.
TexturePtr Disc() {
    return Drawn(128, [](float u, float v) {
        const float r = 2.0f * std::hypot(u - 0.5f, v - 0.5f);
        const float edge = std::clamp((1.0f - r) * 64.0f, 0.0f, 1.0f);
        const uint8_t shade = r > 0.9f ? 225 : 255;
        return engine::Color32{shade, shade, shade, uint8_t(255.0f * edge)};
    });
}

engine::RectTransform* Rect(engine::Engine& e, const std::string& name, engine::Object* parent, glm::vec2 anchorMin,
                            glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 size, glm::vec2 position) {
    engine::RectTransform* r = engine::CreateUiObject(e, name, parent);
    r->SetAnchors(anchorMin, anchorMax);
    r->SetPivot(pivot);
    r->SetSizeDelta(size);
    r->SetAnchoredPosition(position);
    return r;
}

engine::Image* Picture(engine::RectTransform* r, std::shared_ptr<engine::Sprite> sprite, engine::Color colour = {1, 1, 1, 1}) {
    auto* image = r->GetObject().AddComponent<engine::Image>();
    image->sprite = std::move(sprite);
    image->preserveAspect = image->sprite != nullptr;
    image->color = colour;
    return image;
}

// A pressable element: `face` is what the child sees; its first child is a larger,
// invisible touch area holding the button, which darkens the face while pressed.
engine::Button* TouchArea(engine::Engine& e, engine::Object* face, glm::vec2 size) {
    engine::RectTransform* touch = Rect(e, face->name + "Touch", face, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, {0, 0});
    Picture(touch, nullptr, {1, 1, 1, 0});
    auto* button = touch->GetObject().AddComponent<engine::Button>();
    button->targetGraphic.Reset(face->GetComponent<engine::Graphic>());
    return button;
}

struct List {
    engine::Object* grid = nullptr;
    AnimateToolsBackground* tools = nullptr;
    engine::RectTransform* content = nullptr;
};

// One sub-grid: a scrolling column inside the panel, its highlight behind the chosen entry.
List MakeList(engine::Engine& e, engine::Object* panel, const std::string& name, size_t entries) {
    List l;
    engine::RectTransform* view = Rect(e, name, panel, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    l.grid = &view->GetObject();
    l.grid->SetActive(false);
    const float height = 2 * kListPad + float(entries) * kItemPitch;
    l.content = Rect(e, name + "Content", l.grid, {0, 1}, {1, 1}, {1, 1}, {0, height}, {0, 0});
    auto* scroll = l.grid->AddComponent<engine::ScrollRect>();
    scroll->content.Reset(l.content);
    scroll->horizontal = false;
    engine::RectTransform* glow = Rect(e, name + "Highlight", &l.content->GetObject(), {1, 1}, {1, 1}, {0.5f, 0.5f},
                                       {kItemSize + 26, kItemSize + 26}, {kItemChosenX, -kListPad - kItemPitch / 2});
    engine::RectTransform* ring = Rect(e, name + "HighlightRing", &glow->GetObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Picture(ring, SpriteOf(LoadPicture("UI/Highlighter")))->raycastTarget = false;
    auto* spin = ring->GetObject().AddComponent<EelementEffect>();
    spin->efactType = EelementEffect::EfactType::RotateLoop;
    spin->time = 4;
    l.tools = l.grid->AddComponent<AnimateToolsBackground>();
    l.tools->HiLighter = &glow->GetObject();
    l.tools->initXPos = l.tools->floodRestX = kItemRestX;
    l.tools->targetXPos = l.tools->floodChosenX = kItemChosenX;
    return l;
}

// An entry of a list: its picture at rest, and a touch area over the whole row.
engine::Object* AddEntry(engine::Engine& e, List& l, const std::string& name, const TexturePtr& picture) {
    const float y = -kListPad - kItemPitch / 2 - float(l.tools->Child.size()) * kItemPitch;
    engine::RectTransform* r = Rect(e, name, &l.content->GetObject(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {kItemSize, kItemSize},
                                    {kItemRestX, y});
    Picture(r, SpriteOf(picture));
    l.tools->Child.push_back(&r->GetObject());
    return &r->GetObject();
}

void OnPress(engine::Button* button, std::function<void()> action) { button->onClick.Join(std::move(action)); }

}  // namespace

void BuildPaintingPalette(engine::Engine& e, engine::Object* ui, DaublyManager* paint) {
    ui->AddComponent<daubly::CanvasMatchwidth>();
    // The progress read-outs are for developers (they go to the log too); the bar has their corner.
    for (const char* readout : {"BlackPixelsText", "totalPixelsText"})
        if (engine::Object* o = ui->FindChild(readout)) o->SetActive(false);
    if (paint->referenceArea)
        if (auto* area = paint->referenceArea->GetObject().GetComponent<engine::Image>()) area->raycastTarget = false;

    PlayAudio* voices = PlayAudio::OfMainCamera();
    auto say = [voices](const std::string& colour) {
        return [voices, colour] {
            if (voices) voices->SelectColorSound(colour);
        };
    };
    auto click = [voices] {
        if (voices) voices->OnSingleClick();
    };

    // The sub-grids first: their panel slides behind the bar.
    engine::RectTransform* holder =
        Rect(e, "SubGridHolder", ui, {1, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-kColumnInset, 0});
    holder->GetObject().AddComponent<gridholderSize>();
    engine::RectTransform* panel =
        Rect(e, "SubGridBackGround", &holder->GetObject(), {0.5f, 0}, {0.5f, 1}, {1, 0.5f}, {kPanelWidth, -kPanelMargins},
             {kPanelOut, -kPanelDrop});
    Picture(panel, nullptr, kPanelColour);

    std::vector<engine::Object*> grids(6, nullptr);
    auto colourList = [&](const std::string& name) {
        List l = MakeList(e, &panel->GetObject(), name, std::size(kColourOrder) + 1);
        engine::Object* rainbow = AddEntry(e, l, "Multi", LoadPicture("UI/Colors/Multi"));
        rainbow->tag = "MultiColorBtn";
        OnPress(TouchArea(e, rainbow, kItemTouch), [tools = l.tools, rainbow, s = say("Multi")] { tools->OnClick(rainbow), s(); });
        for (const char* c : kColourOrder) {
            engine::Object* b = AddEntry(e, l, c, LoadPicture(std::string("UI/Colors/") + c));
            OnPress(TouchArea(e, b, kItemTouch), [tools = l.tools, b, s = say(c)] { tools->OnClick(b), s(); });
        }
        return l.grid;
    };
    grids[0] = colourList("BrushColours");
    grids[1] = colourList("PencilColours");

    {  // The roller's patterns, the rainbow stripes last.
        List l = MakeList(e, &panel->GetObject(), "RollerPatterns", std::size(kPatternNames) + 1);
        for (const char* p : kPatternNames) {
            engine::Object* b = AddEntry(e, l, p, LoadPicture(std::string("Patterns/Thumbs/") + p));
            OnPress(TouchArea(e, b, kItemTouch), [tools = l.tools, b, click] { tools->OnClick(b), click(); });
        }
        if (paint->RainbowPattern && paint->customPatterns.size() == std::size(kPatternNames)) {
            paint->customPatterns.push_back(paint->RainbowPattern);
            engine::Object* b = AddEntry(e, l, "Rainbow", LoadPicture("Patterns/Thumbs/Rainbow"));
            OnPress(TouchArea(e, b, kItemTouch), [tools = l.tools, b, s = say("Multi")] { tools->OnClick(b), s(); });
        }
        grids[2] = l.grid;
    }
    {  // The bucket: the rainbow bucket first (where each visit starts), then the colours.
        List l = MakeList(e, &panel->GetObject(), "BucketColours", std::size(kColourOrder) + 1);
        engine::Object* rainbow = AddEntry(e, l, "RainbowBucket", LoadPicture("UI/Tools/RainbowBucket"));
        OnPress(TouchArea(e, rainbow, kItemTouch),
                [tools = l.tools, rainbow, s = say("Multi")] { tools->OnClickRainbowFloodFill(rainbow), s(); });
        for (const char* c : kColourOrder) {
            engine::Object* b = AddEntry(e, l, c, LoadPicture(std::string("UI/Colors/") + c));
            OnPress(TouchArea(e, b, kItemTouch), [tools = l.tools, b, s = say(c)] { tools->OnClickFloodFill(b), s(); });
        }
        grids[3] = l.grid;
    }
    {  // Stickers, shown as themselves.
        List l = MakeList(e, &panel->GetObject(), "StickerList", std::size(kStickerNames));
        for (size_t i = 0; i < std::size(kStickerNames) && i < paint->Stickers.size(); ++i) {
            engine::Object* b = AddEntry(e, l, kStickerNames[i], paint->Stickers[i]);
            OnPress(TouchArea(e, b, kItemTouch), [tools = l.tools, b, click] { tools->OnClick(b), click(); });
        }
        grids[4] = l.grid;
    }

    // The bar and its column of tool buttons, over the panel.
    Picture(Rect(e, "ToolBar", ui, {1, 0}, {1, 1}, {1, 0.5f}, {kPaletteBarWidth, 0}, {0, 0}), nullptr, kBarColour);
    engine::RectTransform* column = Rect(e, "ToolColumn", ui, {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-kColumnInset, 0});
    engine::Object* columnObject = &column->GetObject();
    auto toolY = [](int i) { return (float(kBarRows - 1) / 2 - float(i)) * kToolPitch; };

    auto* bar = columnObject->AddComponent<SwitchToolsSubGrid>();
    engine::RectTransform* glow = Rect(e, "ToolHighlight", columnObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                       {kToolSize + 44, kToolSize + 44}, {bar->toolChosenX, toolY(0)});
    engine::RectTransform* ring = Rect(e, "ToolHighlightRing", &glow->GetObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Picture(ring, SpriteOf(LoadPicture("UI/Highlighter")))->raycastTarget = false;
    auto* spin = ring->GetObject().AddComponent<EelementEffect>();
    spin->efactType = EelementEffect::EfactType::RotateLoop;
    spin->time = 4;

    const auto disc = SpriteOf(Disc());
    bar->highlighter = &glow->GetObject();
    bar->SubGridBackGround = &panel->GetObject();
    bar->panelInX = kPanelIn;
    bar->panelOutX = kPanelOut;
    bar->ToolGrids = grids;
    for (int i = 0; i < 6; ++i) {
        engine::RectTransform* face = Rect(e, kToolNames[i], columnObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                           {kToolSize, kToolSize}, {i == 0 ? bar->toolChosenX : bar->toolRestX, toolY(i)});
        Picture(face, disc, i == 0 ? bar->chosenTint : engine::Color{1, 1, 1, 1});
        engine::Button* press = TouchArea(e, &face->GetObject(), kToolTouch);
        engine::RectTransform* icon = Rect(e, std::string(kToolNames[i]) + "Icon", &face->GetObject(), {0, 0}, {1, 1},
                                           {0.5f, 0.5f}, {-22, -22}, {0, 0});
        Picture(icon, SpriteOf(LoadPicture(std::string("UI/Tools/") + kToolNames[i])))->raycastTarget = false;
        bar->ToolBtn.push_back(&face->GetObject());
        OnPress(press, [bar, voices, i, tool = std::string(kToolNames[i])] {
            if (bar->IsChanging) return;  // the bar is still moving: the press is ignored, silently
            bar->OnClickSwitchGrid(i);
            if (voices) voices->SelectToolSound(tool);
        });
    }
    {  // Undo: an action, not a tool, so it never slides out or takes the highlight.
        engine::RectTransform* face = Rect(e, "Undo", columnObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                           {kToolSize, kToolSize}, {bar->toolRestX, toolY(6)});
        Picture(face, disc);
        engine::RectTransform* icon = Rect(e, "UndoIcon", &face->GetObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-22, -22}, {0, 0});
        engine::Image* picture = Picture(icon, SpriteOf(LoadPicture("UI/Tools/Undo")));
        picture->raycastTarget = false;
        auto* undo = face->GetObject().AddComponent<UndoButton>();
        undo->paint = paint;
        undo->voices = voices;
        undo->icon = picture;
        OnPress(TouchArea(e, &face->GetObject(), kToolTouch), [undo] { undo->OnClick(); });
    }
    grids[0]->SetActive(true);
    // The marked tool is the one the child paints with from the start.
    paint->SetDrawMode(int(SwitchToolsSubGrid::ToolOfIndex(0)), false);
}

}  // namespace app
