// PNG output and input for content images, and the plain copy used by the atlas packer.
#include "content/tools/RgbaImage.h"

#include <cstring>

#include "content/tools/ContentError.h"
#include "content/tools/OutputFiles.h"
#include "engine/core/Files.h"
#include "engine/gfx/Png.h"

namespace content {

// Moves images between memory and PNG files through the engine's codec, asking for top-down rows
// in both directions so that row 0 is the top one everywhere. Codec and file failures become
// errors that name the file.
void WritePng(const RgbaImage& image, const std::filesystem::path& file) {
    std::vector<uint8_t> bytes = engine::EncodePng(image.pixels.data(), image.width, image.height, 4, engine::RowOrder::TopDown);
    // Empty output means the encoder failed; stopping here leaves an existing file as it was.
    if (bytes.empty()) Fail(file.string(), "could not encode a " + std::to_string(image.width) + "x" + std::to_string(image.height) + " image");
    WriteFile(file, std::span<const uint8_t>(bytes));
}

RgbaImage ReadPng(const std::filesystem::path& file) {
    std::string error;
    auto bytes = engine::Files::ReadAll(file, &error);
    if (!bytes) Fail(file.string(), "cannot read: " + error);
    engine::PngImage png = engine::DecodePng(*bytes, engine::RowOrder::TopDown);
    if (!png.ok) Fail(file.string(), "is not a readable PNG: " + png.error);
    RgbaImage image;
    image.width = png.width;
    image.height = png.height;
    image.pixels = std::move(png.pixels);
    return image;
}

// Replaces pixels, alpha included, instead of blending. Rows are contiguous, so each is one
// memcpy; nothing is clipped, and the two images must be different ones.
void Blit(const RgbaImage& src, RgbaImage& dst, int x, int y) {
    for (int row = 0; row < src.height; ++row)
        std::memcpy(dst.At(x, y + row), src.At(0, row), size_t(src.width) * 4);
}

}  // namespace content
