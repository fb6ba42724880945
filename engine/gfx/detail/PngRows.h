// Row-level helpers of the PNG reader: undoing the five PNG filters and widening 8-bit
// gray, gray-alpha, RGB and palette rows to RGBA8. Internal to engine/gfx; plain loops
// the compiler can vectorise where the data allows (Up, None, the widening).
#pragma once
#include <cstddef>
#include <cstdint>

namespace engine::detail {

// Undoes one row's filter. `in` holds the filtered bytes (without the filter-type byte),
// `prior` the previous unfiltered row (all zeros for the first row). `out` may be `in`.
// Returns false for a filter type above 4.
bool UnfilterPngRow(uint8_t filter, const uint8_t* in, uint8_t* out, const uint8_t* prior, size_t rowBytes,
                    int bytesPerPixel);

// What the widening of one row needs: the colour type and, where the file has them, the
// palette (as RGBA) and the tRNS key colour of gray or RGB images.
struct PngRowFormat {
    int colorType = 6;                // 0 gray, 2 RGB, 3 palette, 4 gray-alpha, 6 RGBA
    const uint32_t* palette = nullptr;  // 256 RGBA entries in memory order r, g, b, a
    bool hasKey = false;              // gray or RGB tRNS: pixels equal to the key become transparent
    uint16_t keyR = 0, keyG = 0, keyB = 0;  // gray keys use keyR
};

// Widens `width` unfiltered pixels of `format` from `in` to RGBA8 at `out`.
void WidenPngRowToRgba(const PngRowFormat& format, const uint8_t* in, uint8_t* out, size_t width);

}  // namespace engine::detail
