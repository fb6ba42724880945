#include "app/scenes/FocusRingSetup.h"

#include <algorithm>
#include <cmath>

#include "app/scenes/SceneAssets.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/FocusFrame.h"
#include "game/ui/FocusPointer.h"
#include "game/ui/FocusRing.h"

namespace app {
namespace {
constexpr int kFocusCanvasOrder = 1000;  // above the overlay and every scene
constexpr int kSide = 128;

// Bands from the rim inwards: a dark edge, white, bright yellow, white, a dark edge. The
// dark edges keep it clear on white paper, the white and yellow on dark paint.
struct Band {
    float outer;  // radius, in texture widths from the centre
    engine::Color32 colour;
};

engine::Color32 Bands(float r, std::initializer_list<Band> bands) {
    const float texel = 1.0f / kSide;
    engine::Color32 out{0, 0, 0, 0};
    for (const Band& b : bands)
        if (r <= b.outer + texel / 2) out = b.colour;  // innermost band that reaches r wins
    // A soft rim outside, so the edge does not stair-step when scaled.
    const float rim = std::clamp((bands.begin()->outer + texel / 2 - r) / texel, 0.0f, 1.0f);
    out.a = uint8_t(out.a * rim);
    return out;
}

constexpr engine::Color32 kDark{35, 30, 90, 255}, kWhite{255, 255, 255, 255}, kYellow{255, 196, 0, 255};

TexturePtr RingPicture() {
    return Drawn(kSide, [](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f);
        if (r < 0.25f - 0.5f / kSide) return engine::Color32{0, 0, 0, 0};
        return Bands(r, {{0.5f, kDark}, {0.465f, kWhite}, {0.43f, kYellow}, {0.3f, kWhite}, {0.27f, kDark}});
    });
}

TexturePtr PointerPicture() {
    return Drawn(kSide, [](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f);
        // An open ring, so the paint under it shows, and a dot where the paint lands.
        if (r < 0.08f) return Bands(r, {{0.08f, kDark}, {0.05f, kYellow}});
        if (r < 0.11f) return engine::Color32{255, 255, 255, 230};
        if (r < 0.27f) return engine::Color32{0, 0, 0, 0};
        return Bands(r, {{0.5f, kDark}, {0.47f, kWhite}, {0.435f, kYellow}, {0.33f, kWhite}, {0.3f, kDark}});
    });
}
}  // namespace

engine::RectTransform* AddPointerArea(engine::Engine& e, engine::Object* parent, glm::vec2 offsetMin, glm::vec2 offsetMax) {
    engine::RectTransform* area = engine::CreateUiObject(e, "PointerArea", parent);
    area->SetAnchors({0, 0}, {1, 1});
    area->SetOffsetMin(offsetMin);
    area->SetOffsetMax(offsetMax);
    area->GetObject().AddComponent<daubly::FocusPointerArea>();
    return area;
}

void InstallFocusRing(engine::Engine& e) {
    engine::Object* root = e.CreateObject("FocusRingCanvas", &e.Scenes().PersistentScene());
    root->AddComponent<engine::Canvas>()->overlayOrder = kFocusCanvasOrder;
    root->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1.0f;

    engine::RectTransform* frame = engine::CreateUiObject(e, "FocusRingFrame", root);
    auto* picture = frame->GetObject().AddComponent<daubly::FocusFrame>();
    picture->texture = RingPicture();
    picture->corner = 64.0f;  // the ring half as thick: 32 canvas units, about 23 pixels on a 720-pixel screen
    picture->raycastTarget = false;  // the ring never takes a tap meant for what it surrounds
    frame->GetObject().SetActive(false);

    engine::RectTransform* pointer = engine::CreateUiObject(e, "FocusPointer", root);
    auto* dot = pointer->GetObject().AddComponent<engine::Image>();
    dot->sprite = engine::Sprite::FromTexture(PointerPicture());
    dot->raycastTarget = false;
    pointer->GetObject().SetActive(false);

    auto* ring = root->AddComponent<daubly::FocusRing>();
    ring->ring = frame;
    ring->pointer = pointer;
}

}  // namespace app
