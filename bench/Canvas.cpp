/*
 * Builds synthetic pages in memory for the painting and reading benchmarks, so no image file is
 * involved. The bare body part is the base for all of them: the painted page stamps dabs over a
 * fresh copy, and the manager's set-up takes it as its clear pixels, its current pixels and the
 * source of its save buffers.
 */
#include "bench/Canvas.h"

#include <cmath>
#include <cstring>

#include "engine/gfx/Texture.h"
#include "game/painting/DaublyManager.h"

namespace bench {

std::vector<uint8_t> BodyPart() {
    std::vector<uint8_t> page(kCanvasBytes, 0);
    const float c = kCanvasSide / 2.0f, rx = 0.46f * kCanvasSide, ry = 0.4f * kCanvasSide;
    for (int y = 0; y < kCanvasSide; ++y)
        for (int x = 0; x < kCanvasSide; ++x) {
            const float dx = (x + 0.5f - c) / rx, dy = (y + 0.5f - c) / ry, d = std::sqrt(dx * dx + dy * dy);
            if (d > 1) continue;
            // 3 / ry is 3 / 409.6, about 0.0073, so the outline covers d from about 0.9927 to 1.
            const uint8_t v = d > 1 - 3.0f / ry ? 76 : 255;
            uint8_t* p = page.data() + (size_t(y) * kCanvasSide + x) * 4;
            p[0] = p[1] = p[2] = v, p[3] = 255;
        }
    return page;
}

std::vector<uint8_t> PaintedCanvas() {
    std::vector<uint8_t> page = BodyPart();
    for (int i = 0; i < 400; ++i) {
        const float a = i * 28.0f / 300.0f, cx = 512.0f + 300.0f * std::cos(a), cy = 512.0f + 240.0f * std::sin(a);
        // Centres stay within x 212 to 812 and y 272 to 752, so a 12-pixel dab cannot leave the
        // page and needs no clipping.
        for (int y = int(cy) - 12; y <= int(cy) + 12; ++y)
            for (int x = int(cx) - 12; x <= int(cx) + 12; ++x) {
                if (std::hypot(x - cx, y - cy) > 12) continue;
                uint8_t* p = page.data() + (size_t(y) * kCanvasSide + x) * 4;
                p[0] = 230, p[1] = 30 + uint8_t(i % 7) * 20, p[2] = 40;
            }
    }
    return page;
}

void SetUpCanvas(Quillby::Sketchory::DaublyManager& p, bool hiQualityBrush) {
    p.texWidth = p.texHeight = kCanvasSide;
    p.clearPixels = BodyPart();
    p.pixels = p.clearPixels;
    p.toSaveClearPixels.resize(kCanvasBytes);
    for (size_t i = 0; i < kCanvasBytes; i += 4) {
        const bool white = p.clearPixels[i] == 255 && p.clearPixels[i + 3] == 255;
        const uint8_t v[4] = {uint8_t(white ? 255 : 225), 255, 255, uint8_t(white ? 255 : 1)};
        std::memcpy(p.toSaveClearPixels.data() + i, v, 4);
    }
    p.toSavePixels = p.toSaveClearPixels;
    p.drawingTexture = engine::Texture::Create(kCanvasSide, kCanvasSide);
    p.hiQualityBrush = hiQualityBrush;
    p.drawMode = Quillby::Sketchory::DrawMode::Default;
    p.ChangeBrushSize();
    p.MultiColor = true;
}

}  // namespace bench
