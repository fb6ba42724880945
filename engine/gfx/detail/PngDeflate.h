// The PNG writer's deflate: a zlib stream of dynamic-Huffman blocks from a match finder
// made for filtered image rows. It tries the pixel on the left and the pixel above before
// anything else (on drawings those two give nearly every match), and only then a short
// hash-chain search. Internal to engine/gfx; the reader stays on libdeflate.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine::detail {

struct PngDeflateScratch;

// How hard the match finder looks: chain steps per position, the length that ends the
// search early, and the longest match whose inner positions still go into the chains.
// More of each finds the repeats of shaded paint (gradients) that lie a few rows up.
struct PngDeflateEffort {
    int chainDepth = 16;
    int niceLength = 64;
    int hashInside = 32;
};

// Huffman code lengths for `symbols` frequencies (2 to 286), none longer than maxBits:
// always a complete code of at least two symbols (a lone one gets a partner), as strict
// inflaters want; symbols of frequency zero get length zero otherwise.
void BuildHuffmanLengths(const uint32_t* freq, int symbols, unsigned maxBits, uint8_t* lengths);

class PngDeflater {
public:
    PngDeflater();
    ~PngDeflater();
    PngDeflater(const PngDeflater&) = delete;
    PngDeflater& operator=(const PngDeflater&) = delete;

    // Compresses `size` bytes of filtered rows (`stride` bytes each, filter byte included,
    // `bytesPerPixel` bytes a pixel) into a zlib stream, valid until the next call. The
    // bytes depend only on the input and the effort.
    std::span<const uint8_t> Compress(const uint8_t* data, size_t size, size_t stride, size_t bytesPerPixel,
                                      const PngDeflateEffort& effort);

    // Gives back the large buffers (kept between calls otherwise).
    void Release();

private:
    PngDeflateScratch* s_;
};

}  // namespace engine::detail
