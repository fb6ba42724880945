// Screen-fit components for interface canvases and rectangles: MatchWidth picks whether a
// canvas scales with the screen's height (very wide screens) or width; UIScaleAdjuster
// widens a rectangle with the screen; PinToSafeArea keeps a rectangle inside the screen's
// safe area (away from notches and rounded corners), following changes.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/RectTransform.h"

// Match height when width / height (rounded to 2 decimals) is 1.9 or more, else width.
class MatchWidth : public engine::ComponentOf<MatchWidth> {
public:
    static float MatchFor(int width, int height);

protected:
    void OnEnable() override;
};

// Sets `percent` of the screen width (at least 1100) as the rectangle's width on its first frame.
namespace Quillby::Ovenly {
class UIScaleAdjuster : public engine::ComponentOf<UIScaleAdjuster> {
public:
    engine::Ref<engine::RectTransform> _mobileRect;
    float percent = 1.0f;

protected:
    void Start() override;
};
}  // namespace Quillby::Ovenly

// Insets the rectangle (stretched over its parent) by the parts of the screen outside
// the safe area, on every side, in the parent's units; again whenever the safe area changes.
class PinToSafeArea : public engine::ComponentOf<PinToSafeArea> {
public:
    engine::ScreenInfo lastSafeArea{0, 0, -1, -1, -1, -1};
    engine::Ref<engine::RectTransform> parentRectTransform;

protected:
    void Start() override;
    void Update() override;
};
