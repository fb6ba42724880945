// Scaled copies: what an off-screen render target does when a texture is drawn into it
// to fill it and then read back. Samples at destination texel centres
// (u = (x + 0.5) / dstW, source texel coordinate u * srcW - 0.5), point or bilinear, taps
// outside the source wrapped by the given mode. No mip levels: a large reduction still
// reads two taps per axis, as a GPU without mips would.
// Leans on a fixed-point kernel (SSE2 on x86-64, the same arithmetic in plain C++
// elsewhere); every channel is within 1 of the exact bilinear value, 1:1 copies are exact.
#pragma once
#include <cstdint>

#include "engine/gfx/Texture.h"

namespace engine {

// RGBA8 buffers, rows packed without padding, both in the same row order (either).
// Nothing happens when any size is zero or below.
void ScaleRgba(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination, int destinationWidth,
               int destinationHeight, FilterMode filter, TextureWrapMode wrap);

// Fills `destination` (its own size and format) with `source` scaled to fit. RGB24 on
// either side converts through RGBA (alpha 255 from an RGB source). Does not Apply().
// Returns false when either texture is empty.
bool Blit(const Texture& source, Texture& destination, FilterMode filter = FilterMode::Bilinear,
          TextureWrapMode wrap = TextureWrapMode::Clamp);

// A new RGBA32 texture of width x height (default settings, no name) holding the scaled
// source, applied once: the whole render-target round trip in one call. An empty source
// or a bad size gives an empty texture.
Texture ScaledCopy(const Texture& source, int width, int height, TextureWrapMode wrap,
                   FilterMode filter = FilterMode::Bilinear);

}  // namespace engine
