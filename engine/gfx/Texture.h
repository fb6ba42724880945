// Texture: a 2D image with CPU-side pixels (RGBA32 or RGB24, no mip levels) plus the
// sampling settings a renderer reads. Edits go to the CPU copy; Apply() bumps a version so a
// GPU backend knows to upload. Not a GPU object and not thread-safe; PNG work is in Png.h,
// scaled copies in ScaledCopy.h.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/gfx/Color.h"

namespace engine {

enum class TextureFormat { RGBA32, RGB24 };                  // 4 or 3 bytes per pixel, r first
enum class FilterMode { Point, Bilinear, Trilinear };         // Trilinear acts as Bilinear (no mips)
enum class TextureWrapMode { Repeat, Clamp, Mirror, MirrorOnce };

inline int BytesPerPixel(TextureFormat format) { return format == TextureFormat::RGBA32 ? 4 : 3; }

// Maps a texel index that may lie outside 0..size-1 back inside, as the wrap mode says:
// Repeat tiles, Clamp holds the edge, Mirror reflects every period (-1 -> 0, size -> size-1),
// MirrorOnce reflects once around 0 and then clamps. size must be positive.
int WrapTexelIndex(int index, int size, TextureWrapMode mode);

class Texture {
public:
    static constexpr int kMaxSide = 16384;

    // Creation and size ---------------------------------------------------------------
    // A new texture's pixels are all zero (transparent black). Sizes are 0..kMaxSide.
    Texture() = default;
    Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);
    static std::shared_ptr<Texture> Create(int width, int height, TextureFormat format = TextureFormat::RGBA32);

    Texture(Texture&& other) noexcept;  // the source is left empty (0 x 0)
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;   // pixels are big: copies are asked for by name
    Texture& operator=(const Texture&) = delete;
    Texture Clone() const;              // pixels, size, settings, name and version
    ~Texture();

    // One listener for the process, told each texture's Serial() as the texture is
    // destroyed, on the destroying thread: a GPU backend reuses what it held for it at
    // once instead of at the end of the frame. Null for none.
    using DestroyedListener = void (*)(uint64_t serial);
    static void SetDestroyedListener(DestroyedListener listener);

    // New size and format, pixels cleared to zero. A bad size is logged and returns false,
    // leaving the texture as it was.
    bool Reinitialize(int width, int height, TextureFormat format);
    bool Reinitialize(int width, int height) { return Reinitialize(width, height, format); }

    int Width() const { return width; }
    int Height() const { return height; }
    TextureFormat Format() const { return format; }

    // Settings read by renderers and copied with the texture -------------------------------
    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapModeU = TextureWrapMode::Repeat;
    TextureWrapMode wrapModeV = TextureWrapMode::Repeat;
    TextureWrapMode wrapModeW = TextureWrapMode::Repeat;
    int anisoLevel = 1;
    void SetWrapMode(TextureWrapMode mode) { wrapModeU = wrapModeV = wrapModeW = mode; }

    // Pixels ----------------------------------------------------------------------------
    // Rows are bottom-up: row 0 is v = 0; pixel (x, y) starts at byte (y * width + x) * bpp.
    // Whole-texture setters check the size: a mismatch is logged, returns false and changes
    // nothing. None of them uploads; call Apply() when done.
    bool LoadRawTextureData(std::span<const uint8_t> bytes);  // exactly width x height x bpp bytes
    // Becomes a width x height texture of `format` whose pixels are `bytes` (exactly
    // width x height x bpp of them, rows bottom-up), taken over without a copy or a clear,
    // then Apply()s. A bad size is logged, returns false and changes nothing.
    bool AdoptRawTextureData(int width, int height, TextureFormat format, std::vector<uint8_t>&& bytes);
    std::span<uint8_t> GetRawTextureData() { return pixels; }
    std::span<const uint8_t> GetRawTextureData() const { return pixels; }

    std::vector<Color32> GetPixels32() const;  // RGB24 reads alpha 255
    bool SetPixels32(std::span<const Color32> colors);  // RGB24 drops alpha
    std::vector<Color> GetPixels() const;
    bool SetPixels(std::span<const Color> colors);     // floats become bytes as Color::ToColor32
    // Single pixels; coordinates outside the texture are wrapped by wrapModeU / wrapModeV.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, Color32 color);

    // Copies source's width x height rectangle at (srcX, srcY) to (dstX, dstY) here, clipped
    // to both textures; RGB24 <-> RGBA32 converts (alpha 255 when the source has none).
    // Source may be this texture, overlaps included. Returns false when nothing was inside.
    bool CopyRect(const Texture& source, int srcX, int srcY, int width, int height, int dstX, int dstY);

    // Upload -----------------------------------------------------------------------------
    // Marks the CPU pixels as the ones to show. A backend remembers the UpdateCount() it
    // uploaded last and uploads again when the count has moved on.
    void Apply() { ++updateCount; }
    uint64_t UpdateCount() const { return updateCount; }
    // Unique for the life of the process, so a backend's upload cache never mistakes a new
    // texture for an old one that lived at the same address. Moves carry it along.
    uint64_t Serial() const { return serial; }
    // Textures alive in the process now (every one constructed and not yet destroyed), for
    // checks that a flow leaves none behind.
    static long LiveCount() { return Live::count.load(); }

    // Encoded images ---------------------------------------------------------------------
    // Decodes a PNG file and becomes that image (RGBA32, its size), then Apply()s. On bad
    // data it logs, returns false and stays as it was.
    bool LoadImage(std::span<const uint8_t> png);
    std::vector<uint8_t> EncodeToPNG() const;  // RGB24 writes an RGB file; empty on a 0-size texture

private:
    size_t Offset(int x, int y) const { return (size_t(y) * size_t(width) + size_t(x)) * size_t(BytesPerPixel(format)); }

    int width = 0, height = 0;
    TextureFormat format = TextureFormat::RGBA32;
    std::vector<uint8_t> pixels;
    uint64_t updateCount = 0;
    uint64_t serial = NextSerial();
    static uint64_t NextSerial();
    struct Live {
        Live() { ++count; }
        Live(const Live&) { ++count; }
        Live& operator=(const Live&) { return *this; }
        ~Live() { --count; }
        static inline std::atomic<long> count{0};
    } live;
};

}  // namespace engine
