#include "app/scenes/PlaceholderScene.h"

#include "engine/gfx/Camera.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"

namespace app {
namespace {
// Bright, friendly colours, cycled twice a second.
constexpr engine::Color32 kColours[] = {{255, 204, 0, 255}, {237, 28, 36, 255},  {146, 39, 143, 255},
                                        {255, 127, 39, 255}, {34, 177, 76, 255}, {0, 162, 232, 255}};

std::shared_ptr<engine::Texture> Checkerboard(int side, int cell) {
    auto t = engine::Texture::Create(side, side);
    t->name = "checker";
    t->filterMode = engine::FilterMode::Point;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            t->SetPixel32(x, y, ((x / cell) + (y / cell)) % 2 ? engine::Color32{255, 255, 255, 255}
                                                                : engine::Color32{0, 162, 232, 255});
    t->Apply();
    return t;
}

std::shared_ptr<engine::Texture> Plain(int side) {
    auto t = engine::Texture::Create(side, side);
    t->name = "white";
    std::vector<engine::Color32> white(size_t(side) * side, engine::Color32{255, 255, 255, 255});
    t->SetPixels32(white);
    t->Apply();
    return t;
}
}  // namespace

void PlaceholderArt::Start() {
    ShowColour();
    StartRoutine(CycleColours());
}

void PlaceholderArt::ShowColour() {
    if (auto* r = GetObject().GetComponent<engine::SpriteRenderer>()) {
        engine::Color32 c = kColours[colourIndex];
        r->color = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
    }
}

engine::Routine PlaceholderArt::CycleColours() {
    for (;;) {
        co_await engine::WaitSeconds{0.5f};
        colourIndex = (colourIndex + 1) % int(std::size(kColours));
        ShowColour();
    }
}

void PlaceholderArt::Update() {
    auto& t = GetTransform();
    t.SetLocalEulerAngles(t.LocalEulerAngles() + glm::vec3(0, 0, degreesPerSecond * GetEngine().Time().deltaTime));
    if (GetEngine().GetInput().PointerDown()) {
        ++presses;
        degreesPerSecond = -degreesPerSecond;  // a tap turns the spin around
    }
}

void RegisterPlaceholderScene(engine::Engine& engine, GameContext&) {
    engine.Scenes().Register("Placeholder", 0, [](engine::Engine& e, engine::Scene&) {
        engine::Object* cam = e.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->GetTransform().SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->orthographicSize = 5;
        camera->backgroundColor = {250 / 255.0f, 240 / 255.0f, 215 / 255.0f, 1};

        engine::Object* quad = e.CreateObject("Checker");
        quad->GetTransform().SetPosition({-3, 0, 0});
        quad->GetTransform().SetLocalScale({5, 5, 1});
        quad->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::FromTexture(Checkerboard(64, 8));

        engine::Object* shape = e.CreateObject("Spinner");
        shape->GetTransform().SetPosition({3, 0, 0});
        shape->GetTransform().SetLocalScale({40, 40, 1});  // an 8-pixel texture, 100 pixels per unit
        shape->AddComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::FromTexture(Plain(8));
        shape->AddComponent<PlaceholderArt>();
    });
}

}  // namespace app
