#include "app/scenes/PlaceholderScene.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace app {
namespace {
struct Rgb {
    uint8_t r, g, b;
};
// Bright, friendly colours, cycled twice a second.
constexpr Rgb kColours[] = {{255, 204, 0}, {237, 28, 36}, {146, 39, 143}, {255, 127, 39}, {34, 177, 76}, {0, 162, 232}};
}  // namespace

void PlaceholderArt::Start() { StartRoutine(CycleColours()); }

engine::Routine PlaceholderArt::CycleColours() {
    for (;;) {
        co_await engine::WaitSeconds{0.5f};
        colourIndex = (colourIndex + 1) % int(std::size(kColours));
    }
}

void PlaceholderArt::Update() {
    auto& t = GetTransform();
    t.SetLocalEulerAngles(t.LocalEulerAngles() + glm::vec3(0, 0, degreesPerSecond * GetEngine().Time().deltaTime));
    engine::Input& in = GetEngine().GetInput();
    if (in.PointerDown()) {
        ++presses;
        degreesPerSecond = -degreesPerSecond;  // a tap turns the spin around
    }
}

void PlaceholderArt::LateUpdate() {
    if (!frame) return;
    frame->clearR = 250;
    frame->clearG = 240;
    frame->clearB = 215;
    // The transform is in screen pixels here: position = centre, scale = half size.
    auto& t = GetTransform();
    glm::mat4 m = t.LocalToWorldMatrix();
    const Rgb c = kColours[colourIndex];
    engine::DrawVertex v[4];
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        glm::vec4 p = m * glm::vec4(corners[i], 0, 1);
        v[i] = {{p.x, p.y}, {0, 0}, c.r, c.g, c.b, 255};
    }
    frame->AddQuad(v, nullptr, engine::BlendMode::Alpha);
}

void RegisterPlaceholderScene(engine::Engine& engine, GameContext& context) {
    engine.Scenes().Register("Placeholder", 0, [&context](engine::Engine& e, engine::Scene&) {
        glm::ivec2 screen = context.platform ? context.platform->ScreenSize() : glm::ivec2(1280, 720);
        engine::Object* shape = e.CreateObject("Spinner");
        shape->GetTransform().SetLocalPosition({screen.x * 0.5f, screen.y * 0.5f, 0});
        float half = std::min(screen.x, screen.y) * 0.2f;
        shape->GetTransform().SetLocalScale({half, half, 1});
        shape->AddComponent<PlaceholderArt>()->frame = context.frame;
    });
}

}  // namespace app
