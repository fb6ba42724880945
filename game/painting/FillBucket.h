// The whole-part bucket passes: the paint bucket (paint colour shaded by a radial gradient
// centred on the tap) and the pattern bucket (the pattern tiled over the paintable area),
// plus the gradient resampling they start from. Free functions over plain buffers; the
// region fills are in FloodFill.h, the animation that reveals the result is the caller's.
// Leans on engine::ScaledCopy (mirrored wrap, bilinear) and its fixed-point kernels.
#pragma once
#include <cstdint>
#include <span>

#include "engine/gfx/Texture.h"
#include "game/painting/FillBuffers.h"

namespace Quillby::Sketchory {

// A pixel belongs to the body part's paintable area when its clearing-image alpha is this
// or more.
inline constexpr int kPaintableAlpha = 100;

// The three canvas-sized layers a bucket pass reads and writes; all the same size.
struct BucketLayers {
    PixelBuffer pixels;            // the canvas: written
    PixelBuffer toSavePixels;      // the paint layer: written with the same bytes
    ConstPixelBuffer clearPixels;  // the clearing image: its alpha picks the paintable area
};

// Every bucket pass returns false, and changes nothing, when the layers are empty or differ
// in size, when the seed is refused (negative; FillBuffers.h clamps texWidth / texHeight
// to the last column / row), or when the clearing-image alpha at the seed is below
// kPaintableAlpha. Whether an animation is still running is the caller's test, before
// calling (the paint bucket ignores such taps; the pattern bucket leaves it to the caller).

// Gradient --------------------------------------------------------------------------------
// Side S of the square gradient for a canvas: (int)(2 * sqrt(texWidth * texHeight)),
// truncated exactly (1024 x 1024 -> 2048, 1280 x 720 -> 1920).
int GradientSide(int texWidth, int texHeight);

// The gradient resampled to targetX x targetY: bilinear, mirrored wrap, applied; what the
// off-screen render target gives back. An empty source or size gives an empty texture.
engine::Texture ReadGradientTexture(const engine::Texture& source, int targetX, int targetY);

// Paint bucket --------------------------------------------------------------------------------
// Every paintable pixel gets, in `pixels` and `toSavePixels` alike:
// - outside the gradient square (columns x - S/2 .. + gw - 1, rows y - S/2 .. + gh - 1):
//   paintColor, all four channels;
// - inside, with g the gradient pixel over it: when g.a >= 2, per channel C of r, g, b
//   (255 - g.a) * paint.C * paint.a / 65025 + g.a * g.C / 255 and alpha
//   g.a + (255 - g.a) * paint.a / 255, each division truncated separately; when g.a is 0
//   or 1, paint r, g, b with alpha 255.
// Other pixels keep their bytes in both layers.

// With the gradient already resampled (gw x gh, normally S x S from ReadGradientTexture).
bool PaintBucketPass(const BucketLayers& layers, engine::Color32 paintColor, ConstPixelBuffer gradient, int x, int y);

// The same pass without building the S x S image: each gradient texel over a paintable pixel
// is computed from the small source as the resampling would compute it (same axis tables and
// fixed-point passes), so the bytes equal ReadGradientTexture then PaintBucketPass exactly.
// The source is RGBA8; the Texture overload widens an RGB24 source first, as a blit does.
bool PaintBucketPassSampled(const BucketLayers& layers, engine::Color32 paintColor, ConstPixelBuffer gradientSource,
                            int x, int y);
bool PaintBucketPassSampled(const BucketLayers& layers, engine::Color32 paintColor,
                            const engine::Texture& gradientSource, int x, int y);

// Pattern bucket ----------------------------------------------------------------------------
// Every paintable pixel (column k, row j) takes the four pattern bytes at q, where
// px = k mod P, py = j mod P, q = ((px + py * P) * 4) mod L, P the pattern's width (the period
// on both axes) and L the byte length of floodFillPatternPixels. The mod is the float
// "repeat" t - floor(t / m) * m clamped to 0..m and truncated, evaluated in single precision
// (integer arithmetic wherever that gives the same index, i.e. while t < 2^24).
// Also false when P < 1, or L is not a positive multiple of 4.
bool PatternBucketPass(const BucketLayers& layers, std::span<const uint8_t> floodFillPatternPixels, int patternWidth,
                       int x, int y);

}  // namespace Quillby::Sketchory
