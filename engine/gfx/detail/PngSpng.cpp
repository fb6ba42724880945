// libspng fallback of the PNG reader. libspng writes rows top-down; a bottom-up request is
// served by swapping rows afterwards, which is cheap next to the inflate of such files.
#include "engine/gfx/detail/PngSpng.h"

#include <spng.h>

#include <algorithm>
#include <memory>

namespace engine::detail {

std::string DecodePngWithSpng(std::span<const uint8_t> file, uint32_t width, uint32_t height, RowOrder order,
                              const PngLimits& limits, std::vector<uint8_t>& pixels) {
    std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)> ctx(spng_ctx_new(0), &spng_ctx_free);
    if (!ctx) return "out of memory";
    const uint32_t side = std::min<uint32_t>(limits.maxSide, 0x7fffffffu);
    // Ancillary chunks we never use must not be able to make libspng buffer much either.
#if defined(FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION)
    spng_set_crc_action(ctx.get(), SPNG_CRC_USE, SPNG_CRC_USE);
#endif
    if (spng_set_image_limits(ctx.get(), side, side) || spng_set_chunk_limits(ctx.get(), 1u << 24, 1u << 24) ||
        spng_set_png_buffer(ctx.get(), file.data(), file.size()))
        return "libspng refused the file";

    size_t size = 0;
    if (int r = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size)) return spng_strerror(r);
    if (size != static_cast<size_t>(width) * height * 4) return "libspng disagrees about the image size";

    pixels.resize(size);
    if (int r = spng_decode_image(ctx.get(), pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS)) {
        pixels.clear();
        return spng_strerror(r);
    }
    if (order == RowOrder::BottomUp) {
        const size_t stride = static_cast<size_t>(width) * 4;
        for (uint32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(pixels.begin() + top * stride, pixels.begin() + (top + 1) * stride,
                             pixels.begin() + bottom * stride);
    }
    return {};
}

}  // namespace engine::detail
