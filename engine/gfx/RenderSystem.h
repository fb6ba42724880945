// Turns the scene into one frame's draw list: every enabled camera, in order of depth,
// draws the visible mesh and sprite renderers on its layers (sorted by sorting order, then
// far to near, then creation order); then every overlay drawer (interface canvases) adds
// its triangles on top, in order of `overlayOrder`. Pure CPU work; backends draw the list.
#pragma once
#include "engine/core/Component.h"
#include "engine/gfx/DrawList.h"

namespace engine {

class Engine;
class Camera;

// A component that draws in screen space after the cameras (the interface layer's
// canvases derive from it).
class OverlayDrawer : public Component {
public:
    int overlayOrder = 0;
    virtual void DrawOverlay(DrawList& frame) = 0;
};

class RenderSystem {
public:
    static void BuildFrame(Engine& engine, DrawList& frame);
    // One camera's part of the frame (the first camera's background becomes the clear colour).
    static void DrawCamera(Engine& engine, const Camera& camera, DrawList& frame, bool first);
};

}  // namespace engine
