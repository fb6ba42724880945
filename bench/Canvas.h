// What the benchmarks paint on: a 1024 x 1024 RGBA body part (transparent outside an
// ellipse, a 3-pixel (76, 76, 76) outline, a white interior), rows bottom-up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quillby::Sketchory {
class DaublyManager;
}

namespace bench {

constexpr int kCanvasSide = 1024;
constexpr size_t kCanvasBytes = size_t(kCanvasSide) * kCanvasSide * 4;

std::vector<uint8_t> BodyPart();
// The body part with 400 round dabs of paint over its interior and outline.
std::vector<uint8_t> PaintedCanvas();
// `p` as the canvas's set-up leaves it for the body part: its buffers, a drawing texture,
// the pencil's brush in the rainbow colour. No engine is needed.
void SetUpCanvas(Quillby::Sketchory::DaublyManager& p, bool hiQualityBrush);

}  // namespace bench
