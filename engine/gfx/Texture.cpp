// Texture's CPU side: storage, whole and single pixel access, rectangle copies and the
// PNG bridge. The pixel loops are per row and per format, never per pixel through a
// format switch, so whole-texture calls stay close to a memory pass.
#include "engine/gfx/Texture.h"

#include <atomic>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"
#include "engine/gfx/Png.h"

namespace engine {

// Maps any index to one inside 0..n-1. n must be positive, so the pixel accessors check for an
// empty texture first.
int WrapTexelIndex(int i, int n, TextureWrapMode mode) {
    if (i >= 0 && i < n) return i;
    switch (mode) {
        case TextureWrapMode::Repeat: {
            // The remainder takes the sign of i, so with n = 4, -1 gives -1 and is lifted to 3.
            const int m = i % n;
            return m < 0 ? m + n : m;
        }
        case TextureWrapMode::Mirror: {
            // One period is the row followed by its mirror image. With n = 4, index 4 gives 8 - 1
            // - 4 = 3 and -1 becomes 7, then 0, so edge texels appear twice in a row. 64 bits keep
            // 2 * n from overflowing.
            const long long period = 2LL * n;
            long long m = i % period;
            if (m < 0) m += period;
            return static_cast<int>(m < n ? m : period - 1 - m);
        }
        case TextureWrapMode::MirrorOnce: {
            // Reflects once about the low edge, then clamps: with n = 4, -1 gives 0, -3 gives 2
            // and -9 gives 3. Widening first makes the negation valid even for the smallest int.
            const long long reflected = i < 0 ? -static_cast<long long>(i) - 1 : i;
            return static_cast<int>(std::min<long long>(reflected, n - 1));
        }
        case TextureWrapMode::Clamp:
        default:
            return std::clamp(i, 0, n - 1);
    }
}

// The atomic counter hands out distinct numbers even when textures are created on several threads
// at once.
uint64_t Texture::NextSerial() {
    static std::atomic<uint64_t> next{1};
    return next++;
}

namespace {
std::atomic<Texture::DestroyedListener> destroyedListener{nullptr};
}

Texture::Texture(int w, int h, TextureFormat f) { Reinitialize(w, h, f); }

Texture::~Texture() {
    // The acquire load pairs with the release store in SetDestroyedListener, so a listener seen
    // here also sees what was written before it was installed. Moved-from textures report too,
    // under the fresh serial they were given.
    if (DestroyedListener listener = destroyedListener.load(std::memory_order_acquire)) listener(serial);
}

void Texture::SetDestroyedListener(DestroyedListener listener) { destroyedListener.store(listener, std::memory_order_release); }

std::shared_ptr<Texture> Texture::Create(int w, int h, TextureFormat f) { return std::make_shared<Texture>(w, h, f); }

Texture::Texture(Texture&& o) noexcept { *this = std::move(o); }

Texture& Texture::operator=(Texture&& o) noexcept {
    // Without this check a self-move would reach o.pixels.clear() and lose the image.
    if (this == &o) return *this;
    name = std::move(o.name);
    filterMode = o.filterMode;
    wrapModeU = o.wrapModeU;
    wrapModeV = o.wrapModeV;
    wrapModeW = o.wrapModeW;
    anisoLevel = o.anisoLevel;
    // The source becomes 0 x 0 to match its emptied pixel buffer, so its accessors see an empty
    // texture.
    width = std::exchange(o.width, 0);
    height = std::exchange(o.height, 0);
    format = o.format;
    pixels = std::move(o.pixels);
    o.pixels.clear();
    updateCount = o.updateCount;
    // The serial follows the pixels, so the identity stays with the image; the source gets a new
    // one so that no two live textures share a number.
    serial = std::exchange(o.serial, NextSerial());
    return *this;
}

// Copies settings, pixels and update count, but not the serial: the clone is a separate texture to
// anything that tracks them by serial.
Texture Texture::Clone() const {
    Texture t;
    t.name = name;
    t.filterMode = filterMode;
    t.wrapModeU = wrapModeU;
    t.wrapModeV = wrapModeV;
    t.wrapModeW = wrapModeW;
    t.anisoLevel = anisoLevel;
    t.width = width;
    t.height = height;
    t.format = format;
    t.pixels = pixels;
    t.updateCount = updateCount;
    return t;
}

bool Texture::Reinitialize(int w, int h, TextureFormat f) {
    // Checked before any field changes, so a refused size leaves the texture as it was. Zero is
    // accepted and gives an empty texture.
    if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide) {
        Log::Error("Texture \"" + name + "\": bad size " + std::to_string(w) + "x" + std::to_string(h));
        return false;
    }
    width = w;
    height = h;
    format = f;
    // Widened before multiplying so the byte count isn't computed in int. Old contents are
    // discarded and every byte starts at zero.
    pixels.assign(size_t(w) * size_t(h) * size_t(BytesPerPixel(f)), 0);
    return true;
}

// Size and format stay fixed, so the byte count must match exactly; otherwise nothing is written.
bool Texture::LoadRawTextureData(std::span<const uint8_t> bytes) {
    if (bytes.size() != pixels.size()) {
        Log::Error("Texture \"" + name + "\": LoadRawTextureData got " + std::to_string(bytes.size()) +
                   " bytes, needs " + std::to_string(pixels.size()));
        return false;
    }
    // An empty span or vector may have a null data pointer, which memcpy must not be given even
    // for zero bytes.
    if (!bytes.empty()) std::memcpy(pixels.data(), bytes.data(), bytes.size());
    return true;
}

// Takes over the caller's buffer without copying it, and calls Apply itself, unlike the other
// pixel setters here. On failure neither the texture nor the caller's vector has changed.
bool Texture::AdoptRawTextureData(int w, int h, TextureFormat f, std::vector<uint8_t>&& bytes) {
    const bool sized = w >= 0 && h >= 0 && w <= kMaxSide && h <= kMaxSide;
    // The range test comes first, so a negative side never reaches the size_t product.
    if (!sized || bytes.size() != size_t(w) * size_t(h) * size_t(BytesPerPixel(f))) {
        Log::Error("Texture \"" + name + "\": AdoptRawTextureData got " + std::to_string(bytes.size()) + " bytes for " +
                   std::to_string(w) + "x" + std::to_string(h));
        return false;
    }
    width = w;
    height = h;
    format = f;
    pixels = std::move(bytes);
    Apply();
    return true;
}

std::vector<Color32> Texture::GetPixels32() const {
    std::vector<Color32> out(size_t(width) * size_t(height));
    if (format == TextureFormat::RGBA32) {
        if (!out.empty()) std::memcpy(out.data(), pixels.data(), pixels.size());
    } else {
        // Three-byte pixels have no alpha, so it is filled in as opaque.
        for (size_t i = 0; i < out.size(); ++i) out[i] = {pixels[3 * i], pixels[3 * i + 1], pixels[3 * i + 2], 255};
    }
    return out;
}

bool Texture::SetPixels32(std::span<const Color32> colors) {
    const size_t count = size_t(width) * size_t(height);
    if (colors.size() != count) {
        Log::Error("Texture \"" + name + "\": SetPixels32 got " + std::to_string(colors.size()) + " colours, needs " +
                   std::to_string(count));
        return false;
    }
    if (format == TextureFormat::RGBA32) {
        if (count) std::memcpy(pixels.data(), colors.data(), count * 4);
    } else {
        // Alpha is dropped, so reading these pixels back gives 255 whatever was passed in.
        for (size_t i = 0; i < count; ++i) {
            pixels[3 * i] = colors[i].r;
            pixels[3 * i + 1] = colors[i].g;
            pixels[3 * i + 2] = colors[i].b;
        }
    }
    return true;
}

std::vector<Color> Texture::GetPixels() const {
    std::vector<Color> out(size_t(width) * size_t(height));
    // Doubles as the pixel stride and as the test for an alpha channel, since both formats store
    // red, green and blue first.
    const int bpp = BytesPerPixel(format);
    for (size_t i = 0; i < out.size(); ++i) {
        const uint8_t* p = pixels.data() + i * bpp;
        out[i] = {ColorChannelToFloat(p[0]), ColorChannelToFloat(p[1]), ColorChannelToFloat(p[2]),
                  bpp == 4 ? ColorChannelToFloat(p[3]) : 1.0f};
    }
    return out;
}

bool Texture::SetPixels(std::span<const Color> colors) {
    const size_t count = size_t(width) * size_t(height);
    if (colors.size() != count) {
        Log::Error("Texture \"" + name + "\": SetPixels got " + std::to_string(colors.size()) + " colours, needs " +
                   std::to_string(count));
        return false;
    }
    const int bpp = BytesPerPixel(format);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = pixels.data() + i * bpp;
        p[0] = ColorChannelToByte(colors[i].r);
        p[1] = ColorChannelToByte(colors[i].g);
        p[2] = ColorChannelToByte(colors[i].b);
        if (bpp == 4) p[3] = ColorChannelToByte(colors[i].a);
    }
    return true;
}

Color32 Texture::GetPixel32(int x, int y) const {
    // WrapTexelIndex needs a positive size, so an empty texture answers with a default colour
    // here.
    if (width == 0 || height == 0) return {};
    const uint8_t* p = pixels.data() + Offset(WrapTexelIndex(x, width, wrapModeU), WrapTexelIndex(y, height, wrapModeV));
    return {p[0], p[1], p[2], format == TextureFormat::RGBA32 ? p[3] : uint8_t{255}};
}

// Coordinates outside the texture wrap just as they do for reading: under Repeat, writing x = -1
// in a texture 4 wide changes column 3.
void Texture::SetPixel32(int x, int y, Color32 c) {
    if (width == 0 || height == 0) return;
    uint8_t* p = pixels.data() + Offset(WrapTexelIndex(x, width, wrapModeU), WrapTexelIndex(y, height, wrapModeV));
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    if (format == TextureFormat::RGBA32) p[3] = c.a;
}

Color Texture::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

void Texture::SetPixel(int x, int y, const Color& c) { SetPixel32(x, y, c.ToColor32()); }

// Copies the part of the rectangle that lies inside both textures, converting between 3 and 4
// bytes per pixel as needed. Returns false when nothing is left to copy, including for a zero or
// negative size. It doesn't call Apply.
bool Texture::CopyRect(const Texture& src, int srcX, int srcY, int w, int h, int dstX, int dstY) {
    // Clip in 64 bits: callers pass offsets far outside without overflow worries.
    long long sx = srcX, sy = srcY, dx = dstX, dy = dstY, cw = w, ch = h;
    auto clipLow = [](long long& a, long long& b, long long& size) {
        // Both origins move by the same amount so that pixels stay paired. A source x of -2,
        // target x of 1 and width of 5 become 0, 3 and 3.
        const long long cut = std::max({0LL, -a, -b});
        a += cut;
        b += cut;
        size -= cut;
    };
    clipLow(sx, dx, cw);
    clipLow(sy, dy, ch);
    // Runs after the low clip, when both origins are non-negative, and trims what sticks out past
    // either far edge.
    cw = std::min({cw, src.width - sx, width - dx});
    ch = std::min({ch, src.height - sy, height - dy});
    if (cw <= 0 || ch <= 0) return false;

    const int sb = BytesPerPixel(src.format), db = BytesPerPixel(format);
    // A copy within one texture may overlap; go through a copy of the source rows then.
    std::vector<uint8_t> staged;
    const uint8_t* from = src.pixels.data();
    size_t fromStride = size_t(src.width) * sb;
    // Rows written early could otherwise overwrite source rows that are still to be read.
    if (&src == this) {
        fromStride = size_t(cw) * sb;
        staged.resize(fromStride * size_t(ch));
        for (long long r = 0; r < ch; ++r)
            std::memcpy(staged.data() + r * fromStride, src.pixels.data() + src.Offset(int(sx), int(sy + r)), fromStride);
        from = staged.data();
        // The staged buffer holds just the clipped rectangle, so its origin is now zero and its
        // stride is the clipped width.
        sx = sy = 0;
    }
    for (long long r = 0; r < ch; ++r) {
        const uint8_t* s = from + size_t(sy + r) * fromStride + size_t(sx) * sb;
        uint8_t* d = pixels.data() + Offset(int(dx), int(dy + r));
        if (sb == db) {
            std::memcpy(d, s, size_t(cw) * sb);
        } else if (sb == 3) {
            for (long long x = 0; x < cw; ++x, s += 3, d += 4) d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
        } else {
            for (long long x = 0; x < cw; ++x, s += 4, d += 3) d[0] = s[0], d[1] = s[1], d[2] = s[2];
        }
    }
    return true;
}

// Decodes before touching the texture, so a failed decode leaves the old image in place. On
// success size and format are replaced, and the format becomes RGBA32 whatever it was.
bool Texture::LoadImage(std::span<const uint8_t> png) {
    PngImage image = DecodePng(png, RowOrder::BottomUp);
    if (!image.ok) return false;  // the decoder has logged why
    return AdoptRawTextureData(image.width, image.height, TextureFormat::RGBA32, std::move(image.pixels));
}

std::vector<uint8_t> Texture::EncodeToPNG() const {
    // The same bottom-up order as LoadImage, so an image that is saved and loaded again keeps its
    // orientation.
    return EncodePng(pixels.data(), width, height, BytesPerPixel(format), RowOrder::BottomUp);
}

}  // namespace engine
