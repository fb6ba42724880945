// libFuzzer entry for the PNG reader (DecodePng): any input is either refused with a reason
// or decoded into a consistent RGBA8 image that reads the same in both row orders and
// survives our own encode and decode unchanged. Not a conformance test of PNG itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/gfx/Png.h"

using namespace engine;

namespace {
// Small limits keep each run fast; the limit check itself is part of what gets fuzzed.
const PngLimits kLimits{1024, 1u << 18};
const bool kQuiet = (Log::SetEnabled(false), true);  // a log line per refusal would dominate the run
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)kQuiet;
    const std::span<const uint8_t> file(data, size);
    const PngImage top = DecodePng(file, RowOrder::TopDown, kLimits);
    const PngImage bottom = DecodePng(file, RowOrder::BottomUp, kLimits);
    if (top.ok != bottom.ok || top.error != bottom.error) std::abort();
    if (!top.ok) {
        if (top.error.empty() || !top.pixels.empty()) std::abort();  // every refusal says why
        return 0;
    }
    const size_t w = size_t(top.width), h = size_t(top.height), stride = w * 4;
    if (top.channels != 4 || w == 0 || h == 0 || w > kLimits.maxSide || h > kLimits.maxSide ||
        w * h > kLimits.maxPixels || top.pixels.size() != stride * h)
        std::abort();
    for (size_t y = 0; y < h; ++y)
        if (std::memcmp(top.pixels.data() + y * stride, bottom.pixels.data() + (h - 1 - y) * stride, stride) != 0)
            std::abort();

    const std::vector<uint8_t> again = EncodePng(top.pixels.data(), top.width, top.height, 4, RowOrder::TopDown);
    const PngImage reread = DecodePng(again, RowOrder::TopDown, kLimits);
    if (!reread.ok || reread.pixels != top.pixels) std::abort();
    return 0;
}
