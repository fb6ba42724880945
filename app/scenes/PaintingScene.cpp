// The painting scene's contents, the character chosen from the command line, and the keys.
#include "app/scenes/PaintingScene.h"

#include <cmath>
#include <filesystem>
#include <numbers>

#include "app/scenes/CharacterTemplate.h"
#include "app/scenes/FocusRingSetup.h"
#include "app/scenes/PaintingScenePalette.h"
#include "app/scenes/PaintingSceneSequence.h"
#include "app/scenes/PaintingPictureNames.h"
#include "app/scenes/SceneAssets.h"
#include "app/scenes/ScenePlayAudio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Renderers.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/CharacterTemplates.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/painting/BrushStamps.h"
#include "game/painting/CanvasLineArt.h"
#include "game/painting/PaintManager.h"
#include "game/skin/changeSpineTextures.h"
#include "game/ui/PlayAudio.h"
#include "skeleton/CharacterLoader.h"

namespace app {
namespace fs = std::filesystem;
using Quillby::Sketchory::DaublyManager;

namespace {
// Used twice, as the layer of the canvas objects and as a bit in the manager's PaintingLayer mask;
// the two have to agree.
constexpr int kCanvasLayer = 8;
// The order fixes the digit keys: 1 is Yellow, 2 is Red, and so on to 9 for Pink and 0 for Brown.
// The names also become the button objects' names, which PickColour stores and hands to the voice.
constexpr const char* kColourNames[] = {"Yellow", "Red", "Purple", "Orange", "Green",
                                        "Black",  "Blue", "Cyan", "Pink",   "Brown"};

// White whose alpha falls with the square of the distance: 150 at the centre, 37 halfway out and 0
// at the middle of each side. The clamp to 1 keeps the corners clear; without it (1 - r) squared
// would rise again past the circle.
TexturePtr RadialShading() {
    return Drawn(64, [](float u, float v) {
        const float r = std::min(1.0f, 2.0f * std::hypot(u - 0.5f, v - 0.5f));
        return engine::Color32{255, 255, 255, uint8_t(150.0f * (1 - r) * (1 - r))};
    });
}

// Six flat bands of hue in steps of 60 degrees: floor turns v = 0.5 into band 3, hue 180.
TexturePtr Rainbow() {
    return Drawn(64, [](float, float v) { return Quillby::Sketchory::HueColor(std::floor(v * 6) * 60.0f); });
}

// One pink dot in the middle of a pale tile, with a radius of 0.3 of the tile's width; repeating
// the tile makes the pattern.
TexturePtr Dots() {
    return Drawn(32, [](float u, float v) {
        return std::hypot(u - 0.5f, v - 0.5f) < 0.3f ? engine::Color32{240, 60, 120, 255} : engine::Color32{255, 230, 240, 255};
    });
}

// The colour is constant and the alpha carries the shape: it fades towards the rim, multiplied by
// a grain between 0.5 and 1. At r = 0.5 with grain 0.75 it is 95. The test r < 1 matters because a
// negative value must not be converted to uint8_t.
TexturePtr SoftBrush() {
    return Drawn(64, [](float u, float v) {
        const float r = 2.0f * std::hypot(u - 0.5f, v - 0.5f);
        const float grain = 0.75f + 0.25f * std::sin(u * 90.0f) * std::sin(v * 70.0f);
        return engine::Color32{120, 60, 200, uint8_t(r < 1 ? 255.0f * (1 - r) * grain : 0)};
    });
}

// The cosine of five times the angle gives five points. The outline's radius runs from 0.12 in the
// notches to 0.44 at the tips, so the star stays inside the tile's half width of 0.5.
TexturePtr Star() {
    return Drawn(64, [](float u, float v) {
        const float a = std::atan2(v - 0.5f, u - 0.5f), r = std::hypot(u - 0.5f, v - 0.5f);
        const float edge = 0.28f + 0.16f * std::cos(5 * a);
        return r < edge ? engine::Color32{255, 210, 40, 255} : engine::Color32{0, 0, 0, 0};
    });
}

// Builds in order of dependency: cameras, interface canvas and labels first, since the
// DaublyManager takes pointers to them, then the canvas object itself, and last the PaintManager
// and the palette, which take the finished manager.
void BuildPaintingScene(engine::Engine& e) {
    engine::Object* camObject = e.CreateObject("Main Camera");
    camObject->tag = "MainCamera";
    camObject->GetTransform().SetPosition({0, 0, -10});
    auto* camera = camObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 3;  // a multiple of 0.02: the zoom reaches its targets exactly
    AddPlayAudio(e, camObject);

    // The reference camera gives the quad's corners; it draws nothing itself.
    engine::Object* refObject = e.CreateObject("RefCam");
    refObject->GetTransform().SetPosition({0, 0, -10});
    auto* refCam = refObject->AddComponent<engine::Camera>();
    refCam->orthographicSize = 5.04f;  // 1008 interface units at 100 per world unit
    refCam->cullingMask = 0;
    refCam->clearToBackground = false;
    refCam->depth = -1;

    engine::Object* ui = e.CreateObject("PaintingCanvas");
    ui->AddComponent<engine::Canvas>();
    ui->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1.0f;
    engine::RectTransform* area = engine::CreateUiObject(e, "ReferenceArea", ui);
    area->SetAnchors({0, 0}, {0, 0});
    area->SetPivot({0, 0});
    area->SetAnchoredPosition({60, 120});
    // The rectangle only measures the canvas: its picture stays invisible under the quad.
    area->GetObject().AddComponent<engine::Image>()->color = {1, 1, 1, 0};
    // Where the keyboard's or a controller's pointer paints: the screen left of the tool bar
    // and below the home, back and next buttons (the canvas shows there, whatever its zoom).
    AddPointerArea(e, ui, {40, 40}, {-400, -175});
    // Makes a right-aligned line of text hung from the canvas's top right corner. Each line is 30
    // units high, so the two y values, -16 and -46, stack without overlapping.
    auto label = [&](const char* name, float y) {
        engine::RectTransform* r = engine::CreateUiObject(e, name, ui);
        r->SetAnchors({1, 1}, {1, 1});
        r->SetPivot({1, 1});
        r->SetAnchoredPosition({-20, y});
        r->SetSizeDelta({320, 30});
        auto* t = r->GetObject().AddComponent<engine::Text>();
        t->fontSize = 20;
        t->alignment = engine::TextAnchor::UpperRight;
        t->color = {0.35f, 0.35f, 0.4f, 1};
        return t;
    };
    engine::Text* blackText = label("BlackPixelsText", -16);
    engine::Text* totalText = label("totalPixelsText", -46);

    engine::Object* follow = e.CreateObject("ObjToFollow");
    follow->AddComponent<engine::SpriteRenderer>()->rendererEnabled = false;

    engine::Object* canvasObject = e.CreateObject("DrawingCanvas");
    canvasObject->SetActive(false);  // configured first, then brought to life
    canvasObject->layer = kCanvasLayer;
    auto* renderer = canvasObject->AddComponent<engine::MeshRenderer>();
    // Above the character: its other parts (a ladybug's legs) would otherwise cover the
    // part being coloured.
    renderer->sortingOrder = 1;
    renderer->material = std::make_shared<engine::Material>(engine::ShadingMode::UnlitTexture, "CanvasMain");
    renderer->material->SetTexture("_MainTex", nullptr);
    auto* sound = canvasObject->AddComponent<engine::AudioSource>();
    sound->SetClip(Sound("Effects/Painting"));
    sound->SetLoop(true);
    auto* paint = canvasObject->AddComponent<DaublyManager>();
    paint->CurrentCam = camera;
    paint->RefCam = refCam;
    paint->canvas = ui;
    paint->referenceArea = area;
    // A mask with one bit per layer, not a layer number: layer 8 becomes 256. It must match the
    // layer given to the canvas object above.
    paint->PaintingLayer = 1u << kCanvasLayer;
    paint->filterMode = engine::FilterMode::Bilinear;
    paint->useCustomBrushes = true;
    paint->customBrushes = Pictures("Brushes", {"Crayon", "Confetti"}, SoftBrush);
    paint->overrideCustomBrushColor = true;  // the brush stamps are white grain: they take the chosen colour
    paint->useCustomPatterns = true;
    paint->customPatterns = Pictures("Patterns", kPatternNames, Dots);
    paint->RainbowPattern = PictureOr("Patterns/Rainbow", Rainbow);
    paint->Stickers = Pictures("Stickers", kStickerNames, Star);
    paint->radialFillTexture = PictureOr("Gradients/RadialFill", RadialShading);
    paint->fadeInAndFadeOutColor = {1, 1, 1, 0};
    paint->BlackPixelsText = blackText;
    paint->totalPixelsText = totalText;
    paint->objToFollow = follow;

    engine::Object* keysObject = e.CreateObject("PaintingKeys");
    auto* keys = keysObject->AddComponent<PaintingKeys>();
    keys->paint = paint;
    // These objects carry no picture; they stand in for palette buttons because SelectColor takes
    // an object. Their place in the list is what the digit keys index.
    for (const char* name : kColourNames) keys->colourButtons.push_back(e.CreateObject(name));
    keys->rainbowButton = e.CreateObject("Rainbow");
    keys->rainbowButton->tag = "MultiColorBtn";
    for (engine::Object* b : keys->colourButtons) b->SetParent(keysObject, false);
    keys->rainbowButton->SetParent(keysObject, false);

    // Runs while the canvas object is still inactive, so what it sets up on the manager is in
    // place before activation.
    BuildPaintingSequence(e, *paint, *ui);
    // The part's lines over the paint: the bucket and brushes cover them on the canvas itself.
    engine::Object* lines = e.CreateObject("CanvasLines");
    lines->SetParent(canvasObject, false);
    lines->layer = kCanvasLayer;
    // The cameras stand at z -10, so a small negative z puts the lines just in front of the paint.
    lines->GetTransform().SetLocalPosition({0, 0, -0.05f});
    lines->AddComponent<Quillby::Sketchory::CanvasLineArt>()->canvas = paint;

    // Everything the manager needs from this function must be assigned above this line: its
    // cameras, art, labels, and the line art child.
    canvasObject->SetActive(true);

    engine::Object* holder = e.CreateObject("PaintManager");
    // Inactive for the same reason as the canvas: the component gets its reference before it comes
    // to life. It is switched on after the canvas object, so the manager it points to is already
    // active.
    holder->SetActive(false);
    holder->AddComponent<Quillby::Sketchory::PaintManager>()->DaublyManagerReference = paint;
    holder->SetActive(true);

    BuildPaintingPalette(e, ui, paint);
}

// Accepts "Category/NAME", taken directly, or a bare NAME, looked for in each category folder.
// When two categories hold the same name the first one listed wins, and directory order is
// unspecified, so the longer form is the way to be exact. An empty path means not found.
fs::path FindCharacter(const std::string& name) {
    const fs::path root = Assets() / "Characters";
    // With an error code a missing Characters folder does not throw: the iterator below starts at
    // its end and the function returns an empty path.
    std::error_code ec;
    // The slash is required because a bare name could also match a category folder, which is not a
    // character; such a name goes on to the search below.
    if (engine::Files::IsSafeRelativePath(name) && fs::is_directory(root / name, ec) && name.find('/') != std::string::npos)
        return root / name;
    if (!engine::Files::IsSafeName(name)) return {};
    for (const auto& category : fs::directory_iterator(root, ec))
        if (fs::is_directory(category.path() / name, ec)) return category.path() / name;
    return {};
}
}  // namespace

void RegisterPaintingScene(engine::Engine& engine, GameContext&) {
    engine.Scenes().Register("Daubly Scene", 2, [](engine::Engine& e, engine::Scene&) { BuildPaintingScene(e); });
}

// Each failure returns before characterIndex is set and the images are built. The error pointer
// may be null, in which case the reason is dropped.
bool ChooseCharacterForPainting(engine::Engine& e, const std::string& name, std::string* error) {
    const fs::path folder = FindCharacter(name);
    if (folder.empty()) {
        if (error) *error = "no character \"" + name + "\" in " + (Assets() / "Characters").string();
        return false;
    }
    // Through the holder as a tile tap goes, minus the page list and the chooser.
    Quillby::Sketchory::SelectedCharacter* holder = MakeHolder(e);
    // Relative to the asset root and with forward slashes on every platform, for example
    // "Characters/Category/NAME"; the folder's last part, NAME, is passed separately as the
    // drawing folder.
    const std::string path = fs::relative(folder, Assets()).generic_string();
    std::string why;
    if (!Quillby::Sketchory::CharacterTemplates::Choose(*holder, path, folder.filename().string(), &why)) {
        if (error) *error = why;
        return false;
    }
    holder->characterIndex = 1;
    holder->BuildImages();
    return true;
}

// What a colour does depends on the current tool. With either bucket active it may also change the
// tool and returns early, so the voice at the end is reached with the other tools only.
void PaintingKeys::PickColour(engine::Object* button) {
    using Quillby::Sketchory::DrawMode;
    const DrawMode mode = paint->drawMode;
    if (mode == DrawMode::FloodFill || mode == DrawMode::FloodFillPattern) {
        // As the bucket's colour list does: remember the colour, then pick the plain bucket;
        // the rainbow picks the pattern bucket.
        if (button == rainbowButton) return paint->SetDrawMode(6, false);
        // Must come before paintColor is read, so that the stored value is the colour just picked.
        paint->SelectColor(button);
        const engine::Color32 c = paint->paintColor;
        // Saved as "r,g,b,name": components 10, 20 and 30 from the button Red give "10,20,30,Red".
        // Code that reads this entry depends on the order and the commas.
        GetEngine().Prefs().SetString("FloodFillModeColor", std::to_string(c.r) + "," + std::to_string(c.g) + "," +
                                                                std::to_string(c.b) + "," + button->name);
        return paint->SetDrawMode(2, true);
    }
    paint->SelectColor(button);
    // The rainbow is announced under the name "Multi", not its object name. Without a PlayAudio on
    // the main camera the colour still changes, silently.
    if (auto* voice = Quillby::Sketchory::PlayAudio::OfMainCamera()) voice->SelectColorSound(button == rainbowButton ? "Multi" : button->name);
}

// Handles each key reported as pressed this frame, so several can act in one frame, in the order
// listed. Does nothing until paint is set.
void PaintingKeys::Update() {
    if (!paint) return;
    for (const std::string& key : GetEngine().GetInput().KeysDown()) {
        // Keys with longer names are skipped; the switch below works on a single character.
        if (key.size() != 1) continue;
        const char k = key[0];
        // The numbers are the manager's tool modes, the same ones PickColour uses: 2 for the plain
        // bucket and 6 for the pattern bucket. Mode 4 has no key here.
        switch (k) {
            case 'p': paint->SetDrawMode(0, false); break;
            case 'b': paint->SetDrawMode(1, false); break;
            case 'f': paint->SetDrawMode(2, false); break;
            case 'r': paint->SetDrawMode(3, false); break;
            case 'e': paint->SetDrawMode(5, false); break;
            case 'g': paint->SetDrawMode(6, false); break;
            case 's': paint->SetDrawMode(7, false); break;
            case 'm': PickColour(rainbowButton); break;
            case 'n':
                // The test also guards the remainder, which would divide by zero on an empty list.
                // The index wraps: with seven patterns, 6 is followed by 0. The change is a
                // coroutine, so it has to be started as a routine.
                if (!paint->customPatterns.empty())
                    paint->StartRoutine(paint->SetCustomPatternCoroutine((paint->selectedPattern + 1) % int(paint->customPatterns.size())));
                break;
            case 't':
                // Steps and wraps like the patterns, with the same guard against an empty list,
                // but takes effect through a direct call.
                if (!paint->Stickers.empty()) paint->SetCurrentStickerIndex((paint->CurrentSticker + 1) % int(paint->Stickers.size()));
                break;
            default:
                if (k >= '0' && k <= '9') {
                    // Follows the keyboard's row, where 0 comes after 9: '1' gives index 0, '9'
                    // gives 8 and '0' gives 9. The check below ignores digits beyond a shorter
                    // list.
                    const size_t index = k == '0' ? 9 : size_t(k - '1');
                    if (index < colourButtons.size()) PickColour(colourButtons[index]);
                }
                break;
        }
    }
}

}  // namespace app
