// PNG writer and reader. The writer emits signature, IHDR, one IDAT (split only past
// 1 GiB) and IEND, deflated by detail/PngDeflate. The reader, on libdeflate, walks and
// CRC-checks every chunk, checks the header against the limits before allocating, inflates
// all IDAT data in one call into a reused buffer and unfilters it; files outside its 8-bit
// non-interlaced subset go to libspng (detail/PngSpng). Scratch buffers are per thread, so
// saves on worker threads never share them.
#include "engine/gfx/Png.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <memory>
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "engine/core/Log.h"
#include "engine/gfx/detail/PngDeflate.h"
#include "engine/gfx/detail/PngFilters.h"
#include "engine/gfx/detail/PngRows.h"
#include "engine/gfx/detail/PngSpng.h"

namespace engine {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// A chunk's length field may not exceed 2^31 - 1, and 1 GiB stays well below that.
constexpr size_t kMaxIdatChunk = size_t{1} << 30;
// Past this, a scratch buffer is released after use instead of being kept for the next call.
constexpr size_t kKeepScratchBytes = size_t{64} << 20;
// Deflate cannot expand its input by more than this factor (a 258-byte match in 2 bits).
constexpr uint64_t kMaxInflateRatio = 1032;

// PNG integers are big-endian. Reading byte by byte works at any alignment and on any host: 00 00
// 01 00 gives 256.
uint32_t GetU32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

void PutU32(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v >> 24);
    p[1] = static_cast<uint8_t>(v >> 16);
    p[2] = static_cast<uint8_t>(v >> 8);
    p[3] = static_cast<uint8_t>(v);
}

// Writes one chunk at `at` and returns the position after it.
uint8_t* PutChunk(uint8_t* at, const char type[4], const uint8_t* data, size_t size) {
    PutU32(at, static_cast<uint32_t>(size));
    std::memcpy(at + 4, type, 4);
    if (size) std::memcpy(at + 8, data, size);
    // The CRC covers the type and the data but not the length. Length, type and CRC add 12 bytes
    // to the data, and the caller must have room for them.
    PutU32(at + 8 + size, libdeflate_crc32(0, at + 4, size + 4));
    return at + 12 + size;
}

template <typename T>
void ReleaseIfLarge(std::vector<T>& v) {
    // Swapping with an empty temporary gives the memory back, which clear() would not do.
    if (v.capacity() * sizeof(T) > kKeepScratchBytes) std::vector<T>().swap(v);
}

// Match-finder efforts, chosen by measuring the saved drawings and screenshots of
// bench/corpus against libpng's default: the flat one stays well below libpng's size on flat
// paint, strokes, patterns, stickers and screenshots; a radial-gradient fill (where fewer than
// kFlatShare of the pixels repeat their left neighbour) repeats its colour steps a few rows
// up, and needs the deeper search to stay below it (the flat effort came within 5 % there).
constexpr detail::PngDeflateEffort kFlatEffort{.chainDepth = 16, .niceLength = 64, .hashInside = 32};
constexpr detail::PngDeflateEffort kShadedEffort{.chainDepth = 32, .niceLength = 128, .hashInside = 64};
constexpr double kFlatShare = 0.89;

struct EncoderScratch {
    std::vector<uint8_t> filtered, rgb;
    detail::PngDeflater deflater;
};

struct DecoderScratch {
    std::vector<uint8_t> idat, filtered, zeros;
    libdeflate_decompressor* decompressor = nullptr;
    ~DecoderScratch() { libdeflate_free_decompressor(decompressor); }
};

// True when every alpha byte is 255; stops at the first block that is not (a drawing's
// first row is usually transparent). Whole pixels are ANDed, which vectorises.
bool Opaque(const uint8_t* rgba, size_t pixels) {
    constexpr size_t kBlock = 64;
    size_t i = 0;
    for (; i + kBlock <= pixels; i += kBlock) {
        uint32_t all = ~0u;
        for (size_t k = 0; k < kBlock; ++k) {
            uint32_t v;
            std::memcpy(&v, rgba + (i + k) * 4, 4);
            all &= v;
        }
        uint8_t bytes[4];
        std::memcpy(bytes, &all, 4);
        if (bytes[3] != 255) return false;
    }
    for (; i < pixels; ++i)
        if (rgba[i * 4 + 3] != 255) return false;
    return true;
}

#if defined(__x86_64__) && defined(__GNUC__)
// Four pixels a step by one byte shuffle; each store writes 4 bytes past its 12, which the
// next step overwrites, so the last pixels go one by one.
__attribute__((target("ssse3"))) size_t DropAlphaSsse3(const uint8_t* rgba, size_t pixels, uint8_t* rgb) {
    const __m128i pick = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    size_t i = 0;
    for (; i + 6 <= pixels; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rgb + 3 * i),
                         _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + 4 * i)), pick));
    return i;
}
#endif

void DropAlpha(const uint8_t* rgba, size_t pixels, uint8_t* rgb) {
    size_t i = 0;
#if defined(__x86_64__) && defined(__GNUC__)
    if (__builtin_cpu_supports("ssse3")) i = DropAlphaSsse3(rgba, pixels, rgb);
#endif
    for (; i < pixels; ++i) std::memcpy(rgb + 3 * i, rgba + 4 * i, 3);
}

EncoderScratch& Encoder() {
    thread_local EncoderScratch scratch;
    return scratch;
}

DecoderScratch& Decoder() {
    thread_local DecoderScratch scratch;
    return scratch;
}
}  // namespace

void ReleasePngDecoderBuffers() {
    DecoderScratch& s = Decoder();
    s.idat = {};
    s.filtered = {};
    s.zeros = {};
}

namespace {

// ---- header and chunk walk --------------------------------------------------------------

struct PngHeader {
    uint32_t width = 0, height = 0;
    uint8_t bitDepth = 0, colorType = 0, interlace = 0;
};

// The spans point into the caller's file bytes, so this is valid only while that buffer lives. The
// IDAT parts stay in file order, which is the order they must be joined in.
struct PngChunks {
    PngHeader header;
    std::span<const uint8_t> palette, transparency;
    std::vector<std::span<const uint8_t>> idat;
    uint64_t idatBytes = 0;
};

// Zero doubles as the answer for an unknown colour type. A palette pixel counts as one sample, its
// index.
int SamplesPerPixel(uint8_t colorType) {
    switch (colorType) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        case 6: return 4;
        default: return 0;
    }
}

// The default case stands for types 2, 4 and 6, since the header check rejects unknown colour
// types before it calls this.
bool BitDepthAllowed(uint8_t colorType, uint8_t depth) {
    switch (colorType) {
        case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
        default: return depth == 8 || depth == 16;
    }
}

std::string ChunkName(const uint8_t* type) {
    std::string name(reinterpret_cast<const char*>(type), 4);
    // Bytes from a damaged file may be unprintable, so they are replaced before the name goes into
    // an error message and the log.
    for (char& c : name)
        if (c < 0x20 || c > 0x7e) c = '?';
    return name;
}

// Needs the 13 bytes of an IHDR body and returns an empty string when the header is accepted.
// Format rules are tested before the caller's limits, and the pixel count is multiplied in 64 bits
// because 65536 x 65536 would wrap to 0 in 32.
std::string CheckHeader(const uint8_t* d, const PngLimits& limits, PngHeader& h) {
    h.width = GetU32(d);
    h.height = GetU32(d + 4);
    h.bitDepth = d[8];
    h.colorType = d[9];
    h.interlace = d[12];
    if (h.width == 0 || h.height == 0 || h.width > 0x7fffffffu || h.height > 0x7fffffffu)
        return "bad image size " + std::to_string(h.width) + "x" + std::to_string(h.height);
    if (SamplesPerPixel(h.colorType) == 0) return "unsupported colour type " + std::to_string(h.colorType);
    if (!BitDepthAllowed(h.colorType, h.bitDepth))
        return "bad bit depth " + std::to_string(h.bitDepth) + " for colour type " + std::to_string(h.colorType);
    if (d[10] != 0 || d[11] != 0) return "unsupported compression or filter method";
    if (h.interlace > 1) return "unsupported interlace method " + std::to_string(h.interlace);
    if (h.width > limits.maxSide || h.height > limits.maxSide ||
        uint64_t{h.width} * h.height > limits.maxPixels)
        return "image size " + std::to_string(h.width) + "x" + std::to_string(h.height) + " is beyond the limit (" +
               std::to_string(limits.maxSide) + " per side, " + std::to_string(limits.maxPixels) + " pixels)";
    return {};
}

// Returns an empty string on success, otherwise the reason. It allocates no pixel memory, so a
// file that fails here costs little. Input shorter than the signature is called truncated if it
// matches so far, and not a PNG otherwise.
std::string WalkChunks(std::span<const uint8_t> file, const PngLimits& limits, PngChunks& out) {
    if (file.empty()) return "empty input";
    if (file.size() < sizeof kSignature)
        return std::memcmp(file.data(), kSignature, file.size()) == 0 ? "truncated file"
                                                                       : "not a PNG file (bad signature)";
    if (std::memcmp(file.data(), kSignature, sizeof kSignature) != 0) return "not a PNG file (bad signature)";

    const uint8_t* p = file.data();
    const size_t size = file.size();
    size_t pos = sizeof kSignature;
    bool haveHeader = false;
    while (true) {
        // pos never passes size, so the subtraction cannot wrap. Twelve bytes is the smallest
        // chunk, one without data.
        if (size - pos < 12) return "truncated file";
        const uint32_t length = GetU32(p + pos);
        const uint8_t* type = p + pos + 4;
        if (length > 0x7fffffffu) return "bad length in chunk " + ChunkName(type);
        // Comparing with what remains, instead of adding length to pos, avoids overflow and keeps
        // the CRC read below inside the file.
        if (length > size - pos - 12) return "truncated file";
        const uint8_t* data = type + 4;
#if !defined(FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION)  // lets fuzzers past the checksums
        if (libdeflate_crc32(0, type, length + 4) != GetU32(data + length)) return "bad CRC in chunk " + ChunkName(type);
#endif
        pos += 12 + size_t{length};

        if (!haveHeader) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13) return "first chunk is not IHDR";
            if (std::string e = CheckHeader(data, limits, out.header); !e.empty()) return e;
            haveHeader = true;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            out.idat.emplace_back(data, length);
            out.idatBytes += length;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            // A palette holds 1 to 256 entries of three bytes, hence the 768.
            if (length == 0 || length % 3 != 0 || length > 768) return "bad PLTE";
            out.palette = {data, length};
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            out.transparency = {data, length};
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            // The walk ends here, so bytes after IEND are ignored.
            break;
        } else if (!(type[0] & 0x20)) {  // lower-case first letter marks a chunk that may be skipped
            return "unknown critical chunk " + ChunkName(type);
        }
    }
    const PngHeader& h = out.header;
    if (out.idat.empty()) return "no image data";
    if (h.colorType == 3 && out.palette.empty()) return "missing PLTE";
    // A lower bound on the unpacked size, leaving out the filter bytes. An 8000x8000 RGBA header
    // promises 256,000,000 bytes, which takes at least about 248 kB of IDAT at the maximum ratio;
    // a tiny file claiming that size is refused before the large buffers are allocated.
    const uint64_t leastRaw = (uint64_t{h.width} * SamplesPerPixel(h.colorType) * h.bitDepth + 7) / 8 * h.height;
    if (out.idatBytes * kMaxInflateRatio + 4096 < leastRaw) return "image data is too short for the declared size";
    return {};
}

// ---- fast reader: 8-bit, non-interlaced -------------------------------------------------

std::string DecodeFast(const PngChunks& c, RowOrder order, std::vector<uint8_t>& pixels) {
    const PngHeader& h = c.header;
    const int bpp = SamplesPerPixel(h.colorType);
    const size_t width = h.width, height = h.height;
    // Every row in the inflated data starts with one filter type byte, hence the extra byte in the
    // stride.
    const size_t rowBytes = width * bpp, stride = rowBytes + 1;
    DecoderScratch& s = Decoder();
    if (!s.decompressor && !(s.decompressor = libdeflate_alloc_decompressor())) return "out of memory";

    // A single IDAT is inflated straight from the file. Several are joined first, because the zlib
    // stream runs across chunk boundaries and libdeflate needs it in one piece.
    std::span<const uint8_t> zlib = c.idat.front();
    if (c.idat.size() > 1) {
        s.idat.clear();
        s.idat.reserve(c.idatBytes);
        for (std::span<const uint8_t> part : c.idat) s.idat.insert(s.idat.end(), part.begin(), part.end());
        zlib = s.idat;
    }
    s.filtered.resize(stride * height);
    // The output buffer has exactly the expected size and no actual-size pointer is passed, so
    // libdeflate reports too little data as an error as well as too much.
    const libdeflate_result r =
        libdeflate_zlib_decompress(s.decompressor, zlib.data(), zlib.size(), s.filtered.data(), s.filtered.size(), nullptr);
    if (r == LIBDEFLATE_SHORT_OUTPUT) return "image data is shorter than the image";
    if (r == LIBDEFLATE_INSUFFICIENT_SPACE) return "image data is longer than the image";
    if (r != LIBDEFLATE_SUCCESS) return "corrupt image data (zlib)";

    detail::PngRowFormat format;
    format.colorType = h.colorType;
    uint32_t palette[256];
    if (h.colorType == 3) {
        const uint8_t opaqueBlack[4] = {0, 0, 0, 255};  // indices past the palette
        // All 256 entries are set, so no index byte can read an uninitialised colour.
        for (uint32_t& e : palette) std::memcpy(&e, opaqueBlack, 4);
        for (size_t i = 0; i < c.palette.size() / 3; ++i) {
            // The transparency chunk may be shorter than the palette: with 16 colours and 3 alpha
            // bytes, entries 3 to 15 become opaque.
            const uint8_t e[4] = {c.palette[3 * i], c.palette[3 * i + 1], c.palette[3 * i + 2],
                                  i < c.transparency.size() ? c.transparency[i] : uint8_t{255}};
            std::memcpy(&palette[i], e, 4);
        }
        format.palette = palette;
    } else if (h.colorType == 0 && c.transparency.size() == 2) {
        format.hasKey = true;
        // Key samples take two bytes each, high byte first, even in an 8-bit image.
        format.keyR = static_cast<uint16_t>(c.transparency[0] << 8 | c.transparency[1]);
    } else if (h.colorType == 2 && c.transparency.size() == 6) {
        format.hasKey = true;
        format.keyR = static_cast<uint16_t>(c.transparency[0] << 8 | c.transparency[1]);
        format.keyG = static_cast<uint16_t>(c.transparency[2] << 8 | c.transparency[3]);
        format.keyB = static_cast<uint16_t>(c.transparency[4] << 8 | c.transparency[5]);
    }

    const size_t outStride = width * 4;
    pixels.resize(outStride * height);
    // The first row has no row above it, and PNG filters treat that missing row as zeros.
    s.zeros.assign(rowBytes, 0);
    const uint8_t* prior = s.zeros.data();
    // Rows are visited in file order whatever the output order, because each depends on the one
    // before. Only the destination changes: with 3 rows and BottomUp, file row 0 lands in buffer
    // row 2.
    for (size_t y = 0; y < height; ++y) {
        uint8_t* filtered = s.filtered.data() + y * stride;
        uint8_t* dst = pixels.data() + (order == RowOrder::TopDown ? y : height - 1 - y) * outStride;
        // RGBA rows are unfiltered straight into place; the others in the scratch, then widened.
        uint8_t* unfiltered = h.colorType == 6 ? dst : filtered + 1;
        if (!detail::UnfilterPngRow(filtered[0], filtered + 1, unfiltered, prior, rowBytes, bpp))
            return "bad filter type " + std::to_string(filtered[0]) + " in row " + std::to_string(y);
        if (h.colorType != 6) detail::WidenPngRowToRgba(format, unfiltered, dst, width);
        // The next row needs the unfiltered bytes in the file's own format, so this points at the
        // scratch row and not at the widened copy, except for RGBA where the two are the same.
        prior = unfiltered;
    }
    return {};
}

}  // namespace

std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, int channels, RowOrder order) {
    if (!pixels || width <= 0 || height <= 0 || (channels != 3 && channels != 4)) {
        Log::Error("PNG encode: nothing to encode (" + std::to_string(width) + "x" + std::to_string(height) + ", " +
                   std::to_string(channels) + " channels)");
        return {};
    }
    EncoderScratch& s = Encoder();
    // An opaque RGBA picture (a screenshot) is written as RGB: a quarter less to deflate and
    // the same pixels when read back.
    if (channels == 4 && Opaque(pixels, size_t(width) * size_t(height))) {
        s.rgb.resize(size_t(width) * size_t(height) * 3);
        DropAlpha(pixels, size_t(width) * size_t(height), s.rgb.data());
        pixels = s.rgb.data();
        channels = 3;
    }
    const size_t rowBytes = size_t(width) * channels, stride = rowBytes + 1, rows = size_t(height);
    s.filtered.resize(stride * rows);
    detail::RowFilterStats stats;
    const uint8_t* prior = nullptr;
    for (size_t y = 0; y < rows; ++y) {
        const uint8_t* row = pixels + (order == RowOrder::TopDown ? y : rows - 1 - y) * rowBytes;
        detail::FilterPngRowAdaptive(row, prior, rowBytes, channels, s.filtered.data() + y * stride, stats);
        prior = row;
    }
    const bool flat = double(stats.sameAsLeft) >= kFlatShare * double(width) * double(height);
    const std::span<const uint8_t> zlib = s.deflater.Compress(s.filtered.data(), s.filtered.size(), stride,
                                                              size_t(channels), flat ? kFlatEffort : kShadedEffort);
    const size_t packed = zlib.size();
    const size_t idatChunks = (packed + kMaxIdatChunk - 1) / kMaxIdatChunk;
    std::vector<uint8_t> out(sizeof kSignature + 25 + 12 * idatChunks + packed + 12);
    uint8_t* at = out.data();
    std::memcpy(at, kSignature, sizeof kSignature);
    at += sizeof kSignature;
    uint8_t ihdr[13] = {};
    PutU32(ihdr, uint32_t(width));
    PutU32(ihdr + 4, uint32_t(height));
    ihdr[8] = 8;                      // bits per sample
    ihdr[9] = channels == 4 ? 6 : 2;  // RGBA or RGB
    at = PutChunk(at, "IHDR", ihdr, sizeof ihdr);
    for (size_t from = 0; from < packed; from += kMaxIdatChunk)
        at = PutChunk(at, "IDAT", zlib.data() + from, std::min(kMaxIdatChunk, packed - from));
    PutChunk(at, "IEND", nullptr, 0);
    if (s.filtered.size() > kKeepScratchBytes) s.deflater.Release();
    ReleaseIfLarge(s.filtered);
    ReleaseIfLarge(s.rgb);
    return out;
}

bool DecodePngInto(std::span<const uint8_t> file, RowOrder order, PngImage& image, const PngLimits& limits) {
    // The image may hold an earlier result, so its state is reset before anything can fail. The
    // pixel vector is left alone to keep its capacity.
    image.ok = false;
    image.error.clear();
    image.width = image.height = image.channels = 0;

    PngChunks chunks;
    std::string error = WalkChunks(file, limits, chunks);
    if (error.empty()) {
        const PngHeader& h = chunks.header;
        // Both readers return an empty string on success and fill the pixels as RGBA in the
        // requested order, so the code after them need not know which one ran.
        if (h.bitDepth == 8 && h.interlace == 0)
            error = DecodeFast(chunks, order, image.pixels);
        else
            error = detail::DecodePngWithSpng(file, h.width, h.height, order, limits, image.pixels);
        DecoderScratch& s = Decoder();
        ReleaseIfLarge(s.filtered);
        ReleaseIfLarge(s.idat);
    }
    if (!error.empty()) {
        // A decode can fail after some rows are written, so the partial picture is dropped;
        // clear() keeps the capacity for the next call.
        image.pixels.clear();
        image.error = std::move(error);
        Log::Error("PNG decode failed: " + image.error);
        return false;
    }
    image.ok = true;
    // The header check capped both sides at 0x7fffffff, so the casts cannot turn negative.
    image.width = static_cast<int>(chunks.header.width);
    image.height = static_cast<int>(chunks.header.height);
    image.channels = 4;
    return true;
}

PngImage DecodePng(std::span<const uint8_t> file, RowOrder order, const PngLimits& limits) {
    PngImage image;
    // The return value can be ignored because image.ok carries the same answer.
    DecodePngInto(file, order, image, limits);
    return image;
}

}  // namespace engine
