// libFuzzer entry for the PNG writer's deflate (PngDeflater): whatever rows it is given, at
// either effort the writer uses and beyond, its zlib stream must inflate exactly back
// through libdeflate's strict decoder, and a second deflater must write the same bytes.
// The first bytes of the input pick the row shape and the effort; the rest are the rows.
#include <libdeflate.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <vector>

#include "engine/gfx/detail/PngDeflate.h"

using namespace engine::detail;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const size_t bytesPerPixel = 1 + data[0] % 4;
    const size_t stride = 1 + bytesPerPixel * (1 + (size_t(data[1]) | size_t(data[2]) << 8));  // past the window too
    const PngDeflateEffort efforts[] = {{16, 64, 32}, {32, 128, 64}, {1, 3, 0}, {256, 258, 258}};
    const PngDeflateEffort& effort = efforts[data[3] % 4];
    data += 4;
    size -= 4;
    // Short inputs are repeated with small changes so that long matches, window-distance
    // repeats and block splits are reached as well.
    std::vector<uint8_t> rows(data, data + size);
    if (size > 0 && size < 4096) {
        for (size_t copies = 1; rows.size() < 2 * stride + 70000 && copies < 256; ++copies)
            for (size_t i = 0; i < size; ++i) rows.push_back(uint8_t(data[i] + (i % 97 == copies % 97)));
    }

    PngDeflater first, second;
    const std::span<const uint8_t> a = first.Compress(rows.data(), rows.size(), stride, bytesPerPixel, effort);
    const std::vector<uint8_t> kept(a.begin(), a.end());
    const std::span<const uint8_t> b = second.Compress(rows.data(), rows.size(), stride, bytesPerPixel, effort);
    if (b.size() != kept.size() || !std::equal(b.begin(), b.end(), kept.begin())) std::abort();

    std::vector<uint8_t> back(rows.size() + 1);
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    size_t got = 0;
    const libdeflate_result r = libdeflate_zlib_decompress(inflater, kept.data(), kept.size(), back.data(), back.size(), &got);
    libdeflate_free_decompressor(inflater);
    if (r != LIBDEFLATE_SUCCESS || got != rows.size() || !std::equal(rows.begin(), rows.end(), back.begin())) std::abort();
    return 0;
}
