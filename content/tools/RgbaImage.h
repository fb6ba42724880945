// A plain RGBA8 image with straight (not premultiplied) alpha, rows top-down as in PNG and
// SVG, plus file output through the engine's PNG codec. Not a texture: no sampling state.
// Leans on engine/gfx/Png.h.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace content {

struct RgbaImage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // width x height x 4, top row first

    RgbaImage() = default;
    RgbaImage(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h) * 4, 0) {}

    uint8_t* At(int x, int y) { return pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
    const uint8_t* At(int x, int y) const { return pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
};

// Writes the image as a PNG file, creating parent folders; throws ContentError naming
// `file` when it cannot.
void WritePng(const RgbaImage& image, const std::filesystem::path& file);

// Reads a PNG file (any kind the engine decodes) into a top-down RGBA image.
RgbaImage ReadPng(const std::filesystem::path& file);

// Copies `src` into `dst` with its top-left corner at (x, y); the rectangle must fit.
void Blit(const RgbaImage& src, RgbaImage& dst, int x, int y);

}  // namespace content
