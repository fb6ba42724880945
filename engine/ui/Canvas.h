// Screen-space interface canvases. A root Canvas (one with no canvas above it) places its
// object over the whole screen: centred, sized screen / scale factor in canvas units and
// scaled by that factor, so world space beneath it is screen pixels (origin lower left).
// It draws its tree after the world cameras as an OverlayDrawer: depth first, parents
// before children, earlier siblings first, so later siblings are on top; `overlayOrder`
// is the canvas sort order (higher on top, for drawing and for the pointer alike).
// A canvas below another canvas is an ordinary element of its parent's tree. A root
// canvas's object belongs at the top of its scene: it is placed in its parent's space.
// Leans on RectTransform, CanvasScaler, CanvasGroup and the graphics (Graphic.h).
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/gfx/RenderSystem.h"
#include "engine/gfx/Sprite.h"

namespace engine {

class Engine;
class Object;
class RectTransform;

// One object met by a canvas walk, with what the groups and clipping above it say.
struct UiNode {
    Object* object = nullptr;
    RectTransform* rect = nullptr;  // null for a plain object inside the tree
    float alpha = 1.0f;             // product of the group alphas on the way
    bool interactable = true;       // every group on the way is interactable
    bool reachable = true;          // no group on the way hides it from the pointer
    bool clipped = false;           // `clip` applies
    Rect clip;                      // screen pixels: the intersection of the masks above
};

class Canvas : public OverlayDrawer {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Canvas>(*this); }

    float scaleFactor = 1.0f;  // used when the object has no CanvasScaler

    bool IsRootCanvas() const;        // no enabled canvas on an ancestor
    float ScaleFactor() const;        // canvas units to pixels, as last applied
    float ReferencePixelsPerUnit() const;  // the scaler's, else 100
    RectTransform* GetRectTransform() const;

    // Sizes and places the root from the current screen (Screen.h) and scaler; every
    // rectangle query beneath calls it, so layouts always see the current screen.
    void ApplyScreen();

    // Visits every active, not-destroyed object of the tree in drawing order.
    void Walk(const std::function<void(const UiNode&)>& visit);

    void DrawOverlay(DrawList& frame) override;

    // The enabled root canvases of the engine's active objects, bottom first (the order
    // they are drawn in).
    static std::vector<Canvas*> RootCanvases(const Engine& engine);

protected:
    void Awake() override;

private:
    float appliedScale = 1.0f;
};

// The root canvas whose tree holds `object`, or null.
Canvas* RootCanvasOf(const Object& object);

}  // namespace engine
