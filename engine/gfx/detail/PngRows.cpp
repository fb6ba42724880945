// PNG row unfiltering and widening to RGBA8. Sub, Average and Paeth carry a dependency on
// the pixel to the left, so they stay scalar; None and Up are straight byte loops.
#include "engine/gfx/detail/PngRows.h"

#include <cstdlib>
#include <cstring>

namespace engine::detail {

namespace {

inline uint8_t Paeth(int a, int b, int c) {
    const int pa = std::abs(b - c);
    const int pb = std::abs(a - c);
    const int pc = std::abs(a + b - 2 * c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

}  // namespace

bool UnfilterPngRow(uint8_t filter, const uint8_t* in, uint8_t* out, const uint8_t* prior, size_t n, int bpp) {
    const size_t lead = static_cast<size_t>(bpp) < n ? static_cast<size_t>(bpp) : n;
    switch (filter) {
        case 0:
            if (out != in) std::memcpy(out, in, n);
            return true;
        case 1:
            for (size_t i = 0; i < lead; ++i) out[i] = in[i];
            for (size_t i = lead; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + out[i - bpp]);
            return true;
        case 2:
            for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(in[i] + prior[i]);
            return true;
        case 3:
            for (size_t i = 0; i < lead; ++i) out[i] = static_cast<uint8_t>(in[i] + (prior[i] >> 1));
            for (size_t i = lead; i < n; ++i)
                out[i] = static_cast<uint8_t>(in[i] + ((out[i - bpp] + prior[i]) >> 1));
            return true;
        case 4:
            for (size_t i = 0; i < lead; ++i) out[i] = static_cast<uint8_t>(in[i] + prior[i]);  // Paeth(0, b, 0) = b
            for (size_t i = lead; i < n; ++i)
                out[i] = static_cast<uint8_t>(in[i] + Paeth(out[i - bpp], prior[i], prior[i - bpp]));
            return true;
        default:
            return false;
    }
}

void WidenPngRowToRgba(const PngRowFormat& f, const uint8_t* in, uint8_t* out, size_t width) {
    switch (f.colorType) {
        case 0:
            for (size_t x = 0; x < width; ++x) {
                const uint8_t g = in[x];
                out[4 * x + 0] = out[4 * x + 1] = out[4 * x + 2] = g;
                out[4 * x + 3] = (f.hasKey && g == f.keyR) ? 0 : 255;
            }
            break;
        case 2:
            for (size_t x = 0; x < width; ++x) {
                const uint8_t r = in[3 * x], g = in[3 * x + 1], b = in[3 * x + 2];
                out[4 * x + 0] = r;
                out[4 * x + 1] = g;
                out[4 * x + 2] = b;
                out[4 * x + 3] = (f.hasKey && r == f.keyR && g == f.keyG && b == f.keyB) ? 0 : 255;
            }
            break;
        case 3:
            for (size_t x = 0; x < width; ++x) std::memcpy(out + 4 * x, &f.palette[in[x]], 4);
            break;
        case 4:
            for (size_t x = 0; x < width; ++x) {
                const uint8_t g = in[2 * x];
                out[4 * x + 0] = out[4 * x + 1] = out[4 * x + 2] = g;
                out[4 * x + 3] = in[2 * x + 1];
            }
            break;
        default:
            std::memcpy(out, in, width * 4);
            break;
    }
}

}  // namespace engine::detail
