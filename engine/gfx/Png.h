// PNG encode and decode for 8-bit RGB and RGBA pixel buffers.
// Encoding writes one IDAT deflated by our own match finder for image rows
// (detail/PngDeflate), a filter chosen per row (detail/PngFilters) and the search effort by
// the picture's flatness; an opaque RGBA picture is stored as RGB (it reads
// back as the same RGBA pixels). The bytes depend only on the pixels. Decoding reads 8-bit
// non-interlaced gray, gray-alpha, RGB, RGBA and palette (+tRNS) files itself on
// libdeflate and hands everything else (16-bit, interlaced, low bit depths) to libspng.
// Not a general image library: no colour management, no gamma, no text chunks, no APNG.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// How rows are ordered in a pixel buffer. PNG files store the top row first; textures
// store the bottom row first (row 0 is v = 0).
enum class RowOrder { BottomUp, TopDown };

// What the decoder accepts. A file that declares more is refused after reading its header,
// before any pixel memory is allocated.
struct PngLimits {
    uint32_t maxSide = 16384;              // width and height each at most this
    uint64_t maxPixels = 64ull * 1024 * 1024;  // width x height at most this
};

struct PngImage {
    bool ok = false;
    std::string error;  // empty when ok; a short reason otherwise
    int width = 0, height = 0;
    int channels = 0;             // always 4 (RGBA8) when ok, whatever the file stored
    std::vector<uint8_t> pixels;  // width x height x 4 bytes in the requested row order
};

// Encodes width x height pixels of `channels` bytes each (3 = RGB, 4 = RGBA), rows packed
// without padding. Returns the file bytes, or an empty vector (and one log line) when the
// arguments make no image. Safe to call from several threads at once.
std::vector<uint8_t> EncodePng(const uint8_t* pixels, int width, int height, int channels, RowOrder order);

// Decodes a PNG file into RGBA8. On failure `ok` is false, `error` says why, one line goes
// to the log, and no pixels are returned. Never throws on bad data. Thread-safe.
PngImage DecodePng(std::span<const uint8_t> file, RowOrder order, const PngLimits& limits = {});

// As DecodePng, but reuses `image.pixels` (its capacity) for the result; for callers that
// decode many images of one size. Returns image.ok.
bool DecodePngInto(std::span<const uint8_t> file, RowOrder order, PngImage& image, const PngLimits& limits = {});

// Frees the calling thread's decoding buffers, which are kept from one decode to the next
// (as large as the largest image decoded): for threads that decode in bursts and then wait.
void ReleasePngDecoderBuffers();

}  // namespace engine
