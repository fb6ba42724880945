// DaublyManager, creation: what happens once when the painting scene's canvas object
// comes alive (Awake), its first frame (Start), the start-up checks and their messages,
// and the tool palette's first show.
#include "game/painting/DaublyManager.h"

#include <cmath>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/gfx/Screen.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Image.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/painting/PathUtil.h"
#include "engine/gfx/PolygonOutline.h"
#include "game/services/Advertising.h"
#include "game/skin/changeSpineTextures.h"

namespace Quillby::Sketchory {

namespace {
// Float rounded to `digits` decimals, halves to even, the way the game has always rounded.
float RoundDecimals(float value, int digits) {
    // The result is compared for equality later, which works only because it is rounded: 1024 /
    // 768 is 1.3333, scaled to 133.33, rounded to 133 and returned as 1.33.
    const double scale = std::pow(10.0, digits);
    return float(std::nearbyint(double(value) * scale) / scale);
}
}  // namespace

// The order matters: the overlay, preferences and own components come first and need no character.
// Everything after the rig check depends on the chosen character, and the picture work is started
// last, when the image list and the index are set.
void DaublyManager::Awake() {
    daublyManager = this;
    engine::Engine& e = GetEngine();

    // The fill overlay and its material (the reveal drives it).
    MatObj = e.CreateObject("MatObj", GetObject().GetScene());
    MatObj->layer = GetObject().layer;
    // Depth -5 lies between the character at 0 and the camera's target depth of -10.
    MatObj->GetTransform().SetPosition({0, 0, -5});
    MatObj->AddComponent<engine::MeshFilter>();
    radialMat = std::make_shared<engine::Material>(radialFillShader, "RadialFill");
    radialMat->SetTexture("_FillTex", radialFillTexture);
    auto* overlay = MatObj->AddComponent<engine::MeshRenderer>();
    overlay->material = radialMat;
    // The reveal grows over the canvas, so it sorts with it, not with the character.
    if (auto* own = GetObject().GetComponent<engine::MeshRenderer>()) overlay->sortingOrder = own->sortingOrder;

    // Each visit to the scene starts with the rainbow pencil and brush, the rainbow bucket
    // and pattern 0.
    engine::Preferences& prefs = e.Prefs();
    prefs.SetInt("PatternModeTexture", 0);
    prefs.SetInt("FloodPatternModeTexture", 0);
    prefs.SetString("FloodFillModeColor", "0,255,255,Multi");
    prefs.SetString("DefaultModeColor", "Multi");
    prefs.SetString("CustomModeColor", "Multi");

    audio = GetObject().GetComponent<engine::AudioSource>();
    const float aspect = RoundDecimals(float(engine::Screen::Width()) / float(engine::Screen::Height()), 2);
    // Set for 4:3 screens and for those of 1.9 and wider; 1920 x 1080 rounds to 1.78 and leaves it
    // false.
    isTablet = aspect >= 1.9f || aspect == 1.33f;
    hiQualityBrush = engine::SystemInfo::SystemMemorySizeMB() > 3000;
    // Added only when absent, so an outline component set up in the scene keeps its settings.
    if (objToFollow && !objToFollow->GetComponent<engine::PolygonOutline>()) objToFollow->AddComponent<engine::PolygonOutline>();
    DRotatedTextures.assign(20, std::vector<int>(5460, 0));

    ServiceManager* services = ServiceManager::instance();
    SelectedCharacter* holder = services ? services->selectedCharacter.Get() : nullptr;
    // A missing service, holder or character all end as a null rig, so one test below covers the
    // three.
    changeSpineTextures* rig = holder ? holder->CurrentCharacter.Get() : nullptr;
    myRenderer = GetObject().GetComponent<engine::MeshRenderer>();
    // The canvas starts at alpha 0, and this comes before the rig check so that it holds without a
    // character too.
    if (myRenderer && myRenderer->material) myRenderer->material->SetColor({1, 1, 1, 0});
    if (!rig) {
        engine::Log::Error("No character chosen: the painting canvas has nothing to paint");
        // The checks still run, so the palette and the button effects start even though there is
        // nothing to paint. SetNextCanvas is not raised on this path.
        StartupChecking();
        return;
    }

    character.Reset(&rig->GetObject());
    if (auto* r = rig->GetObject().GetComponent<engine::MeshRenderer>()) {
        for (auto& m : r->SharedMaterials())
            if (m) m->SetColor({1, 1, 1, 0});
        // The materials are at alpha 0 as well, so switching the renderer back on does not by
        // itself restore their colour.
        r->rendererEnabled = false;
    }
    rig->GetTransform().SetPosition({0, -3.5f, 0});
    rig->GetTransform().SetLocalScale({1, 1, 1});

    changeSpineTex.Reset(rig);
    if (CurrentCam) {
        const engine::Color32 bg = rig->gameplayBackgroundColor;
        // Colour bytes become fractions of one: 51 gives 0.2.
        CurrentCam->backgroundColor = {bg.r / 255.0f, bg.g / 255.0f, bg.b / 255.0f, bg.a / 255.0f};
    }
    rig->startDaublyScene();

    skeletonAnimation = rig->GetObject().GetComponent<skeleton::SkeletonAnimation>();
    if (skeletonAnimation && skeletonAnimation->GetState()) {
        skeleton::AnimationState& state = *skeletonAnimation->GetState();
        // Both listeners capture `this`, so their ids are kept for OnDestroy to remove them.
        eventListener = state.event.Join([this](skeleton::TrackEntry& t, const skeleton::Event& ev) { State_Event(t, ev); });
        completeListener = state.complete.Join([this](skeleton::TrackEntry& t) { HandleComplete(t); });
        // These are borrowed pointers; the animations stay owned by the skeleton's data.
        for (const auto& a : state.Data().animations) anims.push_back(a.get());
    }

    // Every name that reaches a path comes from data: it must be one plain path component.
    if (engine::Files::IsSafeRelativePath(rig->CharacterLocalPath)) {
        // For an unsafe path DrawingPath is not set here, and while it is empty no SavePath is
        // made further down.
        DrawingPath = (e.PersistentDataPath() / rig->CharacterLocalPath).string();
        PathUtil::OpenDrawingFolder(DrawingPath);
    } else
        engine::Log::Error("unsafe drawing folder \"" + rig->CharacterLocalPath + "\": drawings will not be kept");

    // The stated count is capped by the pictures present: 6 stated with 4 in the list gives 4. It
    // must not be negative, or the range would end before it begins.
    images.assign(holder->images.begin(), holder->images.begin() + std::min<ptrdiff_t>(holder->NumberOfImages,
                                                                                        ptrdiff_t(holder->images.size())));
    // The canvas names its files after the picture (the body part's key); the skin pipeline
    // and the selection screen look them up by key first and by slot second.
    for (size_t i = 0; i < rig->slotBodyParts.size(); ++i) {
        const SlotBodyPart& part = rig->slotBodyParts[i];
        // A mismatch is only reported, and the canvas is still built; parts with an empty key or
        // slot are passed over.
        if (!part.key.empty() && !part.slot.empty() && part.key != part.slot)
            engine::Log::Warning("body part " + std::to_string(i) + ": key \"" + part.key + "\" and slot \"" +
                                 part.slot + "\" differ; its drawing files are named after the key");
    }

    // These are reset before StartupChecking, because EnableToolsGrid shows the palette only while
    // ShapeIndex is 0.
    IsHitMissingPaintingLayer = false;
    ShapeIndex = 0;
    maxShapeIndex = 0;
    rig->maxShapeIndex = 0;
    if (referenceArea && !images.empty() && images[0]) {
        if (auto* image = referenceArea->GetObject().GetComponent<engine::Image>()) {
            image->sprite = engine::Sprite::Create(images[0], {0, 0, float(images[0]->Width()), float(images[0]->Height())},
                                                   {0, 0}, 100.0f);
            image->SetNativeSize();
        }
    }
    // A first picture named "arm" is saved as arm.dat in the drawing folder. The name must pass
    // the check because it becomes part of a path.
    if (!images.empty() && images[0] && !DrawingPath.empty() && engine::Files::IsSafeName(images[0]->name))
        SavePath = (std::filesystem::path(DrawingPath) / (images[0]->name + ".dat")).string();
    currentAttachmentPos = rig->GetAttachmentOfSlot(0);
    targetCamPosition = {currentAttachmentPos.x, currentAttachmentPos.y, -10};
    StartupChecking();
    // From here InTransition() is true until the flag is cleared, which holds back undo and redo
    // while the first canvas is pending.
    SetNextCanvas = true;
    rig->Apply(0, true);
    // Needs images and ShapeIndex, since it starts the work for images[ShapeIndex].
    PrepareCanvasAhead();
}

void DaublyManager::Start() { Advertising::ShowBanner(); }

// skeletonAnimation is a plain pointer, so the character reference is tested before anything is
// called through it.
void DaublyManager::OnDestroy() {
    // The character outlives the scene: its skeleton must not call back into a gone canvas.
    if (skeletonAnimation && character.Get() && skeletonAnimation->GetState()) {
        skeletonAnimation->GetState()->event.Leave(eventListener);
        skeletonAnimation->GetState()->complete.Leave(completeListener);
    }
    // Another canvas may have registered itself since; its entry must not be wiped.
    if (daublyManager == this) daublyManager = nullptr;
}

// Missing cameras, layers or shader properties are only logged and start-up goes on. Options whose
// assets are missing are switched off instead, so later code can take an enabled option to have
// its assets.
void DaublyManager::StartupChecking() {
    if (!CurrentCam) engine::Log::Error("Camera Not Found");
    if (!RefCam) engine::Log::Error("RefCamera Not Found");
    if (PaintingLayer == 0) engine::Log::Error("Assign Some Painting Layer to draw on canvas");
    if (useCustomBrushes && customBrushes.empty()) {
        engine::Log::Warning("useCustomBrushes is enabled, but no custombrushes assigned to array, disabling customBrushes");
        useCustomBrushes = false;
    }
    if (useCustomPatterns && customPatterns.empty()) {
        engine::Log::Warning(
            "useCustomPatterns is enabled, but no customPatterns assigned to array, disabling useCustomPatterns");
        useCustomPatterns = false;
    }
    if (useMaskImage && !maskTex) {
        engine::Log::Warning("maskImage is not assigned. Setting 'useMaskImage' to false");
        useMaskImage = false;
        if (overrideResolution) engine::Log::Warning("overrideResolution cannot be used, when useMaskImage is true");
    }
    // Only a warning: getAreaSize stays on, and it takes both other options to silence this.
    if (getAreaSize && (!useThreshold || !useMaskLayerOnly))
        engine::Log::Warning(
            "getAreaSize is enabled, but both useThreshold or useMaskLayerOnly are not enabled, getAreaSize might not work");
    engine::Material* material = CanvasMaterial();
    if (!material || !material->HasProperty(targetTexture))
        engine::Log::Error("Fatal error: Current shader doesn't have a property: '" + targetTexture + "'");
    // Cleared first so that a repeated run does not pile up entries. The 1 x 1 textures fill the
    // slots, so with the default limit of 40 the indices 0 to 39 exist before any brush is
    // rotated.
    RotatedTextures.clear();
    for (int i = 0; i < BrushTextureRotatorLimit; ++i) RotatedTextures.push_back(engine::Texture::Create(1, 1));
    EnableToolsGrid();
    StartRoutine(StartButtonEffect());
    StartRoutine(StartButtonEffectB());
}

void DaublyManager::EnableToolsGrid() {
    // A palette that is already active returns here too, so the top buttons are switched on only
    // together with it.
    if (ShapeIndex != 0 || !toolsGridHolder || toolsGridHolder->ActiveSelf()) return;
    toolsGridHolder->SetActive(true);
    if (topBtnsHolder) topBtnsHolder->SetActive(true);
}

void DaublyManager::State_Event(skeleton::TrackEntry&, const skeleton::Event& e) {
    // An event without data logs an empty text instead of following a null pointer.
    engine::Log::Info(e.data ? e.data->name : std::string());
}

// Null without a renderer or a material, so callers must test it. The pointer is borrowed and
// lasts only as long as something still holds that material.
engine::Material* DaublyManager::CanvasMaterial() const {
    return myRenderer && myRenderer->material ? myRenderer->material.get() : nullptr;
}

}  // namespace Quillby::Sketchory
