// The three screen-fit components.
#include "game/flow/ScreenFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/CanvasScaler.h"

// Fits canvases and interface rectangles to the screen size. MatchWidth and UIScaleAdjuster
// compute their value when enabled and on start, while PinToSafeArea compares the screen data each
// frame and writes offsets only on a change. For the match, 2048 x 1080 gives 1.896, rounded to
// 1.90, so height is used; 2046 x 1080 rounds to 1.89 and width is used.
float MatchWidth::MatchFor(int width, int height) {
    if (height <= 0) return 0.0f;
    const double ratio = std::nearbyint(double(width) / double(height) * 100.0) / 100.0;  // halves to even
    return ratio >= 1.9 ? 1.0f : 0.0f;
}

void MatchWidth::OnEnable() {
    if (auto* scaler = GetObject().GetComponent<engine::CanvasScaler>())
        scaler->matchWidthOrHeight = MatchFor(engine::Screen::Width(), engine::Screen::Height());
}

namespace Quillby::Ovenly {
void UIScaleAdjuster::Start() {
    // percent is a fraction: 0.5 of 2400 gives 1200, while 0.4 gives 960 and is raised to 1100.
    if (engine::RectTransform* r = _mobileRect.Get())
        r->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal,
                                     std::max(1100.0f, percent * float(engine::Screen::Width())));
}
}  // namespace Quillby::Ovenly

void PinToSafeArea::Start() {
    for (engine::Object* o = &GetObject(); o && !parentRectTransform; o = o->Parent())
        parentRectTransform.Reset(o->GetComponent<engine::RectTransform>());
}

void PinToSafeArea::Update() {
    const engine::ScreenInfo& s = engine::Screen::Info();
    if (s.safeX == lastSafeArea.safeX && s.safeY == lastSafeArea.safeY && s.safeWidth == lastSafeArea.safeWidth &&
        s.safeHeight == lastSafeArea.safeHeight && s.width == lastSafeArea.width && s.height == lastSafeArea.height)
        return;
    engine::RectTransform* parent = parentRectTransform.Get();
    auto* self = GetObject().GetComponent<engine::RectTransform>();
    if (!parent || !self || s.width <= 0) return;
    const float scale = parent->Width() / float(s.width);
    self->SetOffsetMin({s.safeX * scale, s.safeY * scale});
    // The max offset is negative to move inward: with a screen 2400 wide, safe x 100, safe width
    // 2200 and scale 0.5, the left offset is 50 and the right one -50.
    self->SetOffsetMax({-(float(s.width) - (s.safeX + s.safeWidth)) * scale, -(float(s.height) - (s.safeY + s.safeHeight)) * scale});
    // Stored only after the offsets are written, so a frame without a usable rectangle or width is
    // tried again.
    lastSafeArea = s;
}
