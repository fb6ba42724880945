// The canvas scaler: how big one canvas unit is on screen. With ScaleWithScreenSize the
// layout is made for `referenceResolution` and scaled to the screen by a factor that
// follows the screen's width (match 0), its height (match 1) or a blend of the two,
// interpolated in log space so that equal ratios weigh equally. Sits on a Canvas's
// object; the canvas reads it every frame. Leans on nothing but glm.
#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class CanvasScaler : public ComponentOf<CanvasScaler> {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    glm::vec2 referenceResolution{1792.0f, 1008.0f};  // the interface is laid out 1008 units high
    float matchWidthOrHeight = 0.0f;                  // 0 = width, 1 = height
    float scaleFactor = 1.0f;                         // ConstantPixelSize only
    float referencePixelsPerUnit = 100.0f;            // sprite pixels per canvas unit at 100 ppu

    // Canvas units to screen pixels for a screen of this size. A degenerate screen or
    // reference gives 1.
    float ComputeScaleFactor(glm::vec2 screenSize) const;
};

}  // namespace engine
