// CanvasLineArt: the current body part's drawn lines shown over the painting canvas. The
// bucket and the brushes paint over every opaque pixel of the part, its outline and face
// included, so without this a filled part would show one flat colour and the child would
// lose the lines that say where the spots, the eyes and the edges are. It changes no pixel
// buffer and nothing saved: it draws the clearing image's two line greys on a quad that
// shares the canvas's mesh, follows its fades and its visibility, and is rebuilt when the
// body part changes. Put it on a child object of the canvas object.
#pragma once
#include <cstddef>
#include <memory>

#include "engine/core/Component.h"
#include "engine/gfx/Renderers.h"
#include "engine/gfx/Texture.h"

namespace Quillby::Sketchory {

class DaublyManager;

class CanvasLineArt : public engine::ComponentOf<CanvasLineArt> {
public:
    DaublyManager* canvas = nullptr;  // scene-assigned

    // The lines of a clearing image (RGBA, rows bottom-up): its line pixels made opaque,
    // everything else transparent.
    static std::shared_ptr<engine::Texture> LinesOf(const unsigned char* rgba, int width, int height);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    engine::MeshRenderer* renderer = nullptr;
    const unsigned char* builtFrom = nullptr;
    size_t builtSize = 0;
    int builtShape = -1;
};

}  // namespace Quillby::Sketchory
