// The painted thumbnail: read and scaled on the frame, encoded and written in the background.
#include "game/animation/PaintedThumbnail.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/gfx/Png.h"
#include "engine/gfx/ScaledCopy.h"
#include "engine/gfx/Screen.h"
#include "game/painting/DrawingWriter.h"

namespace Quillby::Sketchory {
namespace {
// Upper limit in pixels for either side of the saved picture; the shorter side usually ends up
// smaller.
constexpr int kSide = 256;
}

ScreenBox ScreenBoxOf(const engine::Camera& camera, const engine::Transform& transform, const engine::Bounds& bounds,
                      int screenWidth, int screenHeight, float margin) {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    const glm::vec3 lo = bounds.Min(), hi = bounds.Max();
    // The two low bits of the counter pick the corner: 0 is low x and low y, 1 high x, 2 high y, 3
    // both high. All four are needed because a rotated or mirrored transform can put any of them
    // outermost on the screen.
    for (int corner = 0; corner < 4; ++corner) {
        const glm::vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, 0.0f};
        const glm::vec3 s = camera.WorldToScreenPoint(transform.TransformPoint(local));
        minX = std::min(minX, s.x), maxX = std::max(maxX, s.x);
        minY = std::min(minY, s.y), maxY = std::max(maxY, s.y);
    }
    // The longer side sets the growth in both directions: a 200 x 100 box with margin 0.08 grows
    // by 16 pixels on each side, to 232 x 132.
    const float grow = std::max(maxX - minX, maxY - minY) * margin;
    // Rounding outward keeps partly covered pixels. Clamping makes the two edges of a box that
    // lies wholly off the screen meet, which the test below turns into the empty box.
    const int x0 = std::clamp(int(std::floor(minX - grow)), 0, screenWidth);
    const int y0 = std::clamp(int(std::floor(minY - grow)), 0, screenHeight);
    const int x1 = std::clamp(int(std::ceil(maxX + grow)), 0, screenWidth);
    const int y1 = std::clamp(int(std::ceil(maxY + grow)), 0, screenHeight);
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

bool SavePaintedThumbnail(const ScreenBox& box, const std::filesystem::path& file) {
    engine::ScreenPixels screen;
    // The box is tested before the read, so an empty one costs no read-back. The upper edges are
    // compared with the size just read, which may differ from the size the box was made for; the
    // row copy below relies on it.
    if (box.width <= 0 || box.height <= 0 || !engine::Screen::Read(screen) || box.x + box.width > screen.width ||
        box.y + box.height > screen.height) {
        engine::Log::Warning("painted thumbnail: nothing to capture for " + file.string());
        return false;
    }
    // Four bytes per pixel and no padding between rows, in the source as in the cut.
    std::vector<uint8_t> cut(size_t(box.width) * size_t(box.height) * 4);
    for (int row = 0; row < box.height; ++row)
        std::copy_n(screen.rgba.data() + (size_t(box.y + row) * size_t(screen.width) + size_t(box.x)) * 4,
                    size_t(box.width) * 4, cut.data() + size_t(row) * size_t(box.width) * 4);
    // One factor for both sides keeps the proportions: 400 x 200 gives 0.64 and a 256 x 128
    // picture. A smaller box is enlarged the same way, and a very thin one keeps at least one
    // pixel: 1000 x 2 becomes 256 x 1.
    const float fit = std::min(float(kSide) / float(box.width), float(kSide) / float(box.height));
    const int w = std::max(1, int(float(box.width) * fit)), h = std::max(1, int(float(box.height) * fit));
    std::vector<uint8_t> scaled(size_t(w) * size_t(h) * 4);
    engine::ScaleRgba(cut.data(), box.width, box.height, scaled.data(), w, h, engine::FilterMode::Bilinear,
                      engine::TextureWrapMode::Clamp);
    // Encoded and written by the drawings' writer, off the frame (a synced write can take
    // longer than a frame); whoever reads the file waits for it (WaitForThumbnail).
    DrawingWriter::Instance().Submit({file}, [file, scaled = std::move(scaled), w, h] {
        // A failure to create the folder is not reported here; it surfaces as the failed write
        // below.
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::string error;
        if (!engine::Files::WriteAtomic(file, engine::EncodePng(scaled.data(), w, h, 4, engine::RowOrder::BottomUp), &error))
            engine::Log::Error("painted thumbnail: " + error);
    });
    // True means the write was handed over, not that the file exists yet.
    return true;
}

void WaitForThumbnail(const std::filesystem::path& file) { DrawingWriter::Instance().WaitFor(file); }

}  // namespace Quillby::Sketchory
