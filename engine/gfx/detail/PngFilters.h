// Row filtering of the PNG writer: one filter per row, None, Sub or Up, picked by a cheap
// estimate of what deflate will make of it. Internal to engine/gfx.
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine::detail {

struct RowFilterStats {
    size_t sameAsLeft = 0;  // pixels equal to the pixel on their left (all bytes)
};

// Writes the filter-type byte and the filtered bytes of `row` to `out` (rowBytes + 1 bytes).
// `prior` is the previous row unfiltered, null for the first row. The choice depends only on
// the pixels, never on the processor. Adds the row's counts to `stats`.
void FilterPngRowAdaptive(const uint8_t* row, const uint8_t* prior, size_t rowBytes, int bytesPerPixel, uint8_t* out,
                          RowFilterStats& stats);

}  // namespace engine::detail
