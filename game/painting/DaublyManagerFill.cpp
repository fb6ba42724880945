// DaublyManager, fill: the bucket tools on a touch start. The paint bucket and the pattern
// bucket colour the whole paintable area and hand over to the reveal; the region fills
// (threshold and mask variants) and area locks run the 4-connected search. The pixel work
// is in FillBucket.h and FloodFill.h; this file feeds them the canvas's fields.
//
// How a region fill reaches the screen and the saved drawing (the search itself writes
// only the r, g, b of `pixels`): it sets textureNeedsUpdate, so the frame loop uploads the
// canvas in the same frame; it writes paintColor's r, g, b into the paint layer
// (toSavePixels) at exactly the pixels it painted (the flagged ones), alpha untouched, so
// the snapshot shows the paint with the canvas's alpha; and it starts the save-and-evaluate
// routine at once when the camera is at rest, the rule a released stroke follows. A fill
// that was refused or joined nothing changes nothing and saves nothing.
#include <algorithm>

#include "engine/core/Engine.h"
#include "game/painting/DaublyManager.h"
#include "game/painting/FillBucket.h"
#include "game/painting/FillRuns.h"
#include "game/painting/FloodFill.h"

namespace Quillby::Sketchory {

namespace {
// The region fills' view of the canvas: its buffers, paint colour and fill options.
RegionCanvas RegionCanvasOf(DaublyManager& m) {
    return {PixelBuffer::Of(m.pixels, m.texWidth, m.texHeight), ConstPixelBuffer::Of(m.maskPixels, m.texWidth, m.texHeight),
            m.paintColor, m.paintThreshold, m.canDrawOnBlack};
}
}  // namespace

void DaublyManager::CallFloodFill(int x, int y, float u, float v) {
    if (!useThreshold && !useMaskLayerOnly) FloodFill(x, y, u, v);
    else if (!useThreshold) FloodFillMaskOnly(x, y);
    else if (!useMaskLayerOnly) FloodFillWithTreshold(x, y);
    else FloodFillMaskOnlyWithThreshold(x, y);
}

void DaublyManager::FloodFill(int x, int y, float u, float v) {
    // A reveal is still running, or its last pass is done and its save not yet made: a fill
    // now would start a second reveal beside it and join both fills in one undo step.
    if (fillValue > 0 || revealRoutine.IsRunning()) return;
    BucketLayers layers{PixelBuffer::Of(pixels, texWidth, texHeight), PixelBuffer::Of(toSavePixels, texWidth, texHeight),
                        ConstPixelBuffer::Of(clearPixels, texWidth, texHeight)};
    // The gradient is sampled while filling rather than resampled to S x S first: the same
    // bytes at a quarter of the work (gradientTextureTemp is therefore not made here).
    static const engine::Texture kNoGradient(1, 1);  // transparent: plain paint colour, opaque
    const engine::Texture& gradient = radialFillTexture ? *radialFillTexture : kNoGradient;
    if (!PaintBucketPassSampled(layers, paintColor, gradient, x, y)) return;
    MarkBucketTiles();
    StartFillAnimation(u, v);
}

void DaublyManager::FloodFillPattern(int x, int y, float u, float v) {
    if (fillValue > 0 || revealRoutine.IsRunning()) return;  // ignored during a reveal, as the paint bucket does
    BucketLayers layers{PixelBuffer::Of(pixels, texWidth, texHeight), PixelBuffer::Of(toSavePixels, texWidth, texHeight),
                        ConstPixelBuffer::Of(clearPixels, texWidth, texHeight)};
    const int period = currentPattern ? currentPattern->Width() : 0;
    if (!PatternBucketPass(layers, floodFillPatternPixels, period, x, y)) return;
    MarkBucketTiles();
    StartFillAnimation(u, v);
}

void DaublyManager::MarkBucketTiles() {
    // Both bucket passes write every paintable pixel and nothing else (FillBucket.h): the
    // tiles holding a pixel of paintable clearing-image alpha. Each tile's search stops at
    // its first such pixel, so only tiles with little or none of the area are read through.
    if (clearPixels.size() != size_t(texWidth) * size_t(texHeight) * 4 || dirtyTiles.Width() != texWidth ||
        dirtyTiles.Height() != texHeight) {
        dirtyTiles.MarkAll();
        return;
    }
    for (int i = 0; i < dirtyTiles.TileCount(); ++i) {
        const PixelRect t = dirtyTiles.TileRect(i);
        for (int y = t.y0; y < t.y1; ++y) {
            const uint8_t* row = clearPixels.data() + (size_t(y) * size_t(texWidth) + size_t(t.x0)) * 4;
            if (runs::AnyAtLeast(row, t.x1 - t.x0, kPaintableAlpha)) {
                dirtyTiles.MarkDirty(t);
                break;
            }
        }
    }
}

void DaublyManager::FloodFillWithTreshold(int x, int y) {
    RegionFillAndShow(int(RegionOperation::FloodFillWithTreshold), x, y);
}

void DaublyManager::FloodFillMaskOnly(int x, int y) { RegionFillAndShow(int(RegionOperation::FloodFillMaskOnly), x, y); }

void DaublyManager::FloodFillMaskOnlyWithThreshold(int x, int y) {
    RegionFillAndShow(int(RegionOperation::FloodFillMaskOnlyWithThreshold), x, y);
}

void DaublyManager::RegionFillAndShow(int operation, int x, int y) {
    RegionCanvas canvas = RegionCanvasOf(*this);
    const RegionResult r = RegionFill(RegionOperation(operation), canvas, lockMaskPixels, x, y);
    if (!r.started || r.fullArea == 0) return;
    // The flagged pixels, painted in `pixels` by the search, lie between the first and the
    // last flagged row.
    const auto flagged = [&](size_t i) { return lockMaskPixels[i] == 1; };
    size_t first = lockMaskPixels.size(), last = 0;
    for (size_t i = 0; i + 4 <= lockMaskPixels.size(); i += 4)
        if (flagged(i)) first = std::min(first, i), last = i;
    if (first > last || texWidth <= 0) return;
    const size_t stride = size_t(texWidth) * 4;
    dirtyTiles.MarkRows(int(first / stride), int(last / stride) + 1);
    if (toSavePixels.size() != pixels.size()) return;
    for (size_t i = first; i <= last && i + 4 <= toSavePixels.size(); i += 4)
        if (flagged(i)) {
            toSavePixels[i] = paintColor.r;
            toSavePixels[i + 1] = paintColor.g;
            toSavePixels[i + 2] = paintColor.b;
        }
    textureNeedsUpdate = true;
    if (CurrentCam && CurrentCam->orthographicSize == targetCamSize && CameraAtTarget()) {
        IsAbleToSaveGame = true;
        StartRoutine(TakeScreenShot());
    }
}

void DaublyManager::DrawPoint(int pixel) {
    Quillby::Sketchory::DrawPoint(pixels, pixel, paintColor);
    if (pixel >= 0 && texWidth > 0) dirtyTiles.MarkRows(pixel / 4 / texWidth, pixel / 4 / texWidth + 1);
}

bool DaublyManager::CompareThreshold(uint8_t a, uint8_t b) const {
    return Quillby::Sketchory::CompareThreshold(a, b, paintThreshold);
}

bool DaublyManager::IsSameColor(engine::Color32 c, uint8_t r, uint8_t g, uint8_t b) {
    return Quillby::Sketchory::IsSameColor(c, r, g, b);
}

DaublyManager::TexturePtr DaublyManager::ReadGradientTexture(const TexturePtr& source, int targetX, int targetY) {
    if (!source) return nullptr;
    gradientTextureTemp = std::make_shared<Texture>(Quillby::Sketchory::ReadGradientTexture(*source, targetX, targetY));
    return gradientTextureTemp;
}

void DaublyManager::CreateAreaLockMask(int x, int y) {
    initialX = x;
    initialY = y;
    if (!useThreshold && !useMaskLayerOnly) LockAreaFill(x, y);
    else if (!useThreshold) LockAreaFillMaskOnly(x, y);
    else if (!useMaskLayerOnly) LockMaskFillWithThreshold(x, y);
    else if (!getAreaSize) LockAreaFillWithThresholdMaskOnly(x, y);
    else LockAreaFillWithThresholdMaskOnlyGetArea(x, y, false);
}

void DaublyManager::LockAreaFill(int x, int y) {
    RegionCanvas c = RegionCanvasOf(*this);
    RegionFill(RegionOperation::LockAreaFill, c, lockMaskPixels, x, y);
}

void DaublyManager::LockAreaFillMaskOnly(int x, int y) {
    RegionCanvas c = RegionCanvasOf(*this);
    RegionFill(RegionOperation::LockAreaFillMaskOnly, c, lockMaskPixels, x, y);
}

void DaublyManager::LockMaskFillWithThreshold(int x, int y) {
    RegionCanvas c = RegionCanvasOf(*this);
    RegionFill(RegionOperation::LockMaskFillWithThreshold, c, lockMaskPixels, x, y);
}

void DaublyManager::LockAreaFillWithThresholdMaskOnly(int x, int y) {
    RegionCanvas c = RegionCanvasOf(*this);
    RegionFill(RegionOperation::LockAreaFillWithThresholdMaskOnly, c, lockMaskPixels, x, y);
}

void DaublyManager::LockAreaFillWithThresholdMaskOnlyGetArea(int x, int y, bool getArea) {
    RegionCanvas c = RegionCanvasOf(*this);
    auto area = AreaCount(c, lockMaskPixels, x, y, getArea, CanvasRendererSize());
    if (!area || !getArea || AreaPaintedEvent.empty()) return;
    const auto subscribers = AreaPaintedEvent;  // a subscriber may change the list
    for (const auto& s : subscribers)
        if (s) s(area->fullArea, area->filledArea, area->percentageFilled, area->point);
}

glm::vec2 DaublyManager::CanvasRendererSize() const {
    auto* filter = GetObject().GetComponent<engine::MeshFilter>();
    if (!filter || !filter->mesh) return glm::vec2(0.0f);
    const glm::vec3 scale = GetTransform().LossyScale();
    const glm::vec3 size = filter->mesh->bounds.Size() * glm::abs(scale);
    return {size.x, size.y};
}

glm::vec3 DaublyManager::PixelToWorld(int x, int y) const {
    return Quillby::Sketchory::PixelToWorld(x, y, texWidth, texHeight, CanvasRendererSize());
}

}  // namespace Quillby::Sketchory
