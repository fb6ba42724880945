/*
 * Shows the line pixels of a canvas's clearing image through a renderer of its own. Awake sets up
 * the mesh filter, renderer and material; LateUpdate then builds the line texture when its source
 * changes and copies the canvas's mesh, layer, sorting order, colour and visibility each frame.
 */
#include "game/painting/CanvasLineArt.h"

#include <vector>

#include "engine/core/Object.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "game/painting/DaublyManager.h"
#include "game/painting/LineArt.h"

namespace Quillby::Sketchory {

// Line pixels keep their colour but become fully opaque; the rest stay transparent. `rgba` must
// hold width * height * 4 bytes, which LateUpdate checks before calling.
std::shared_ptr<engine::Texture> CanvasLineArt::LinesOf(const unsigned char* rgba, int width, int height) {
    auto t = engine::Texture::Create(width, height);
    std::vector<engine::Color32> out(size_t(width) * size_t(height), engine::Color32{0, 0, 0, 0});
    for (size_t i = 0; i < out.size(); ++i) {
        const engine::Color32 c{rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]};
        if (IsLinePixel(c)) out[i] = {c.r, c.g, c.b, 255};
    }
    t->SetPixels32(out);
    t->Apply();
    return t;
}

void CanvasLineArt::Awake() {
    if (!GetObject().GetComponent<engine::MeshFilter>()) GetObject().AddComponent<engine::MeshFilter>();
    renderer = GetObject().GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = GetObject().AddComponent<engine::MeshRenderer>();
    renderer->material = std::make_shared<engine::Material>(engine::ShadingMode::UnlitTexture, "CanvasLines");
    // Stays off until LateUpdate has a texture to show.
    renderer->rendererEnabled = false;
}

void CanvasLineArt::LateUpdate() {
    if (!canvas || !renderer) return;
    engine::MeshRenderer* source = canvas->myRenderer;
    auto* sourceMesh = canvas->GetObject().GetComponent<engine::MeshFilter>();
    const auto& clear = canvas->clearPixels;
    const size_t expected = size_t(canvas->texWidth) * size_t(canvas->texHeight) * 4;
    if (!source || !source->material || !sourceMesh || clear.size() != expected || expected == 0) {
        renderer->rendererEnabled = false;
        return;
    }
    // The pass over all pixels runs only when the address, size or shape index differs from the
    // last build; other frames reuse the texture.
    if (clear.data() != builtFrom || clear.size() != builtSize || canvas->ShapeIndex != builtShape) {
        renderer->material->SetTexture("_MainTex", LinesOf(clear.data(), canvas->texWidth, canvas->texHeight));
        builtFrom = clear.data();
        builtSize = clear.size();
        builtShape = canvas->ShapeIndex;
    }
    GetObject().GetComponent<engine::MeshFilter>()->mesh = sourceMesh->mesh;
    GetObject().layer = canvas->GetObject().layer;
    renderer->sortingOrder = source->sortingOrder;
    renderer->material->SetColor(source->material->Color());
    renderer->rendererEnabled = source->Visible();
}

}  // namespace Quillby::Sketchory
