// A painting scene for the canvas tests: a real engine with a data folder, the service
// object and the chosen-character holder with the "bug" fixture character, the two
// cameras, an interface canvas with the reference area, and the canvas object with its
// DaublyManager, configured and then activated as a scene would. Body-part images are
// drawn here (transparent outside, a grey outline ring, a white interior) so tests know
// every pixel. Helpers drive the pointer at canvas pixels one frame at a time.
#pragma once
// Options are written as designated initialisers naming only what a test changes.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SystemInfo.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/painting/DaublyManager.h"
#include "game/painting/PathUtil.h"
#include "game/skin/changeSpineTextures.h"
#include "skeleton/CharacterLoader.h"

namespace paintingtest {

using Quillby::Sketchory::DaublyManager;
using TexturePtr = std::shared_ptr<engine::Texture>;

inline constexpr engine::Color32 kOutline{76, 76, 76, 255};
inline constexpr engine::Color32 kWhite{255, 255, 255, 255};
inline constexpr engine::Color32 kClear{0, 0, 0, 0};

// An ellipse filling w x h: a `ring`-pixel grey outline around a white interior,
// transparent outside. Named `name` (the body part's key).
inline TexturePtr BodyPartImage(const std::string& name, int w, int h, int ring = 3) {
    auto t = engine::Texture::Create(w, h);
    t->name = name;
    const float cx = (w - 1) / 2.0f, cy = (h - 1) / 2.0f, rx = w / 2.0f - 0.5f, ry = h / 2.0f - 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = (x - cx) / rx, dy = (y - cy) / ry, d = std::sqrt(dx * dx + dy * dy);
            const float inner = 1.0f - float(ring) / std::min(rx, ry);
            t->SetPixel32(x, y, d > 1.0f ? kClear : d > inner ? kOutline : kWhite);
        }
    t->Apply();
    return t;
}

// A side x side checkerboard of `a` and `b` (a brush, a pattern, a sticker).
inline TexturePtr CheckerPicture(int side, engine::Color32 a, engine::Color32 b) {
    auto t = engine::Texture::Create(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) t->SetPixel32(x, y, (x + y) % 2 ? a : b);
    t->Apply();
    return t;
}

// An 8 x 8 white picture whose alpha grows by 30 a column (a fill's radial gradient).
inline TexturePtr AlphaRampPicture() {
    auto t = engine::Texture::Create(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) t->SetPixel32(x, y, {255, 255, 255, uint8_t(x * 30)});
    t->Apply();
    return t;
}

// Lines that are exactly `text` (LogCapture::Count also counts lines that contain it).
inline size_t ExactLines(const engine::LogCapture& log, const std::string& text) {
    return size_t(std::count(log.Lines().begin(), log.Lines().end(), text));
}

inline std::filesystem::path TestDataDir(const std::string& name) {
    auto dir = std::filesystem::path(SKETCHORY_BINARY_DIR) / "test-data" / "painting" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

struct WorldOptions {
    glm::ivec2 screen{1280, 720};
    int memoryMB = 2048;                            // hiQualityBrush above 3000
    std::vector<TexturePtr> images;                 // empty: two drawn body parts "body" and "head"
    std::function<void(DaublyManager&)> configure;  // scene-assigned values before activation
    std::function<void(Quillby::Sketchory::changeSpineTextures&)> rigSetup;  // before the scene is built
};

class PaintingWorld {
public:
    explicit PaintingWorld(const std::string& name, WorldOptions options = {})
        : dataDir(TestDataDir(name)), engine(Config(dataDir)) {
        engine::Screen::Set({options.screen.x, options.screen.y, 0, 0, float(options.screen.x), float(options.screen.y)});
        engine::SystemInfo::OverrideSystemMemoryMB(options.memoryMB);
        BuildCharacter(options.images);
        if (options.rigSetup) options.rigSetup(*rig);
        engine.Scenes().Register("Daubly Scene", 2, [this, options](engine::Engine& e, engine::Scene&) { BuildScene(e, options); });
        engine.Scenes().LoadNow("Daubly Scene", engine::LoadSceneMode::Single);
    }
    ~PaintingWorld() {
        Quillby::Sketchory::PathUtil::WaitForPendingWrites();
        engine::SystemInfo::OverrideSystemMemoryMB(std::nullopt);
    }

    void Frame() { engine.Tick(1.0 / 60.0); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Frames until the first canvas is built and the camera rests on it (false after maxFrames).
    bool Settle(int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (!paint->SetNextCanvas && paint->texWidth > 0 && paint->CurrentCam->orthographicSize == paint->targetCamSize &&
                glm::distance(paint->CurrentCam->GetTransform().Position(), paint->targetCamPosition) < 1e-5f)
                return true;
            Frame();
        }
        return false;
    }

    // The screen point over the centre of canvas pixel (x, y).
    glm::vec2 ScreenOf(float x, float y) const {
        const engine::Mesh& m = *canvasObject->GetComponent<engine::MeshFilter>()->mesh;
        const engine::Transform& t = canvasObject->GetTransform();
        const glm::vec3 lo = t.TransformPoint(m.vertices[0]), hi = t.TransformPoint(m.vertices[2]);
        const glm::vec2 uv{(x + 0.5f) / float(paint->texWidth), (y + 0.5f) / float(paint->texHeight)};
        const glm::vec3 world = lo + (hi - lo) * glm::vec3(uv, 0.0f);
        glm::vec3 s = paint->CurrentCam->WorldToScreenPoint({world.x, world.y, world.z});
        return {s.x, s.y};
    }
    void Down(float x, float y) { engine.GetInput().PointerPressed(ScreenOf(x, y)), Frame(); }
    void Move(float x, float y) { engine.GetInput().PointerMoved(ScreenOf(x, y)), Frame(); }
    void Up(float x, float y) { engine.GetInput().PointerReleased(ScreenOf(x, y)), Frame(); }
    void Tap(float x, float y) { Down(x, y), Up(x, y); }
    void DownAtScreen(glm::vec2 p) { engine.GetInput().PointerPressed(p), Frame(); }
    void MoveAtScreen(glm::vec2 p) { engine.GetInput().PointerMoved(p), Frame(); }

    engine::Color32 PixelAt(const std::vector<uint8_t>& buffer, int x, int y) const {
        const uint8_t* p = buffer.data() + (size_t(y) * size_t(paint->texWidth) + size_t(x)) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    std::filesystem::path DrawingFolder() const { return dataDir / "Insects" / "bug"; }

    std::filesystem::path dataDir;
    engine::Engine engine;
    Quillby::Sketchory::SelectedCharacter* holder = nullptr;
    Quillby::Sketchory::changeSpineTextures* rig = nullptr;
    engine::Object* canvasObject = nullptr;
    engine::RectTransform* referenceArea = nullptr;
    DaublyManager* paint = nullptr;

private:
    static engine::EngineConfig Config(const std::filesystem::path& dir) {
        engine::EngineConfig c;
        c.dataFolder = dir;
        c.randomSeed = 7;
        return c;
    }

    void BuildCharacter(std::vector<TexturePtr> images) {
        auto loaded = skeleton::LoadCharacter(std::filesystem::path(SKETCHORY_TEST_SOURCE_DIR) / "skeleton/fixtures/bug");
        EXPECT_TRUE(loaded.Ok()) << loaded.error;
        engine::Object* holderObject = engine.CreateObject("SelectedCharacter");
        holder = holderObject->AddComponent<Quillby::Sketchory::SelectedCharacter>();
        engine::Object* character = engine.CreateObject("bug");
        character->SetParent(holderObject, false);
        auto* anim = character->AddComponent<skeleton::SkeletonAnimation>();
        anim->Initialize(loaded.value.skeletonData);
        rig = character->AddComponent<Quillby::Sketchory::changeSpineTextures>();
        rig->Configure(loaded.value.rig, *loaded.value.skeletonData, {});
        rig->CharacterLocalPath = "Insects/bug";
        holder->CurrentCharacter.Reset(rig);
        holder->BuildImages();
        if (images.empty()) images = {BodyPartImage("body", 200, 150), BodyPartImage("head", 120, 100)};
        holder->images = images;
        holder->NumberOfImages = int(images.size());
    }

    void BuildScene(engine::Engine& e, const WorldOptions& options) {
        engine::Object* cam = e.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->GetTransform().SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 3;
        engine::Object* refObject = e.CreateObject("RefCam");
        refObject->GetTransform().SetPosition({0, 0, -10});
        auto* refCam = refObject->AddComponent<engine::Camera>();
        refCam->orthographicSize = 5.04f;
        refCam->cullingMask = 0;

        engine::Object* ui = e.CreateObject("Interface");
        ui->AddComponent<engine::Canvas>();
        ui->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1.0f;
        referenceArea = engine::CreateUiObject(e, "ReferenceArea", ui);
        referenceArea->SetAnchors({0, 0}, {0, 0});
        referenceArea->SetPivot({0, 0});
        referenceArea->SetAnchoredPosition({100, 100});
        referenceArea->GetObject().AddComponent<engine::Image>()->color = {1, 1, 1, 0};

        canvasObject = e.CreateObject("DrawingCanvas");
        canvasObject->SetActive(false);
        canvasObject->layer = 8;
        auto* renderer = canvasObject->AddComponent<engine::MeshRenderer>();
        renderer->material = std::make_shared<engine::Material>(engine::ShadingMode::UnlitTexture, "CanvasMain");
        renderer->material->SetTexture("_MainTex", nullptr);
        canvasObject->AddComponent<engine::AudioSource>();
        paint = canvasObject->AddComponent<DaublyManager>();
        paint->CurrentCam = camera;
        paint->RefCam = refCam;
        paint->referenceArea = referenceArea;
        paint->PaintingLayer = 1u << 8;
        if (options.configure) options.configure(*paint);
        canvasObject->SetActive(true);
    }
};

}  // namespace paintingtest
