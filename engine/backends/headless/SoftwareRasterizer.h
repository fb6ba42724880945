// Draws a frame's draw list into an RGBA image in software, the same triangles SDL's GPU
// renderer draws: pixel centres at +0.5, a top-left fill rule, perspective-free
// interpolation of uv and colour, nearest or bilinear texture sampling with repeat, clamp
// or mirror wrapping, the four blend modes and clip rectangles. Used headless, for
// screenshots and golden-image tests. Rows are bottom-up (row 0 is the screen's bottom).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/gfx/DrawList.h"

namespace engine {

// What the rasteriser needs of a texture: its pixels and how to sample them.
struct TexelSource {
    enum class Wrap { Repeat, Clamp, Mirror };
    const uint8_t* pixels = nullptr;  // rows bottom-up
    int width = 0, height = 0;
    int channels = 4;                 // 3 (RGB) or 4 (RGBA)
    bool bilinear = true;
    Wrap wrapU = Wrap::Clamp, wrapV = Wrap::Clamp;
};

// The sampling view of an engine texture (its pixels stay where they are).
TexelSource TexelSourceOf(const Texture& texture);

class SoftwareRasterizer {
public:
    // Turns a DrawList's texture pointer into pixels; null textures never reach it.
    using Resolver = std::function<TexelSource(const Texture*)>;

    SoftwareRasterizer(int width, int height) { Resize(width, height); }
    void Resize(int width, int height);
    void Render(const DrawList& frame, const Resolver& resolve);

    int Width() const { return width; }
    int Height() const { return height; }
    const std::vector<uint8_t>& Pixels() const { return pixels; }  // RGBA, bottom-up

private:
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
};

}  // namespace engine
