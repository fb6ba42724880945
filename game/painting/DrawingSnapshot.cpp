// The snapshot pass: one branch-free select per pixel over three buffers.
#include "game/painting/DrawingSnapshot.h"

#include <algorithm>
#include <cstring>

namespace Quillby::Sketchory {

void BuildDrawingSnapshot(std::span<const uint8_t> toSave, std::span<const uint8_t> toSaveClear,
                          std::span<const uint8_t> pixels, std::span<uint8_t> out) {
    const size_t n = std::min({toSave.size(), toSaveClear.size(), pixels.size(), out.size()}) / 4;
    const uint8_t* ts = toSave.data();
    const uint8_t* tc = toSaveClear.data();
    const uint8_t* px = pixels.data();
    uint8_t* o = out.data();
    // Words are r | g << 8 | b << 16 | a << 24. Written without branches so the compiler
    // can vectorise the pass.
    for (size_t i = 0; i < n; ++i) {
        uint32_t s, c, p;
        std::memcpy(&s, ts + i * 4, 4);
        std::memcpy(&c, tc + i * 4, 4);
        std::memcpy(&p, px + i * 4, 4);
        const uint32_t rgb = s & 0x00FFFFFFu;
        // Unpainted: white, opaque only where the paint layer is black or white (r = g = b = 0 or 255).
        const uint32_t whiteAlpha = (rgb == 0u || rgb == 0x00FFFFFFu) ? 0xFF000000u : 0u;
        const uint32_t unpainted = 0x00FFFFFFu | whiteAlpha;
        const uint32_t painted = rgb | (p & 0xFF000000u);
        const uint32_t v = s == c ? unpainted : painted;
        std::memcpy(o + i * 4, &v, 4);
    }
}

}  // namespace Quillby::Sketchory
