// The PNG reader's fallback for the files the fast reader leaves alone (16-bit samples,
// interlacing, bit depths below 8): libspng decodes them to RGBA8. Internal to engine/gfx;
// the caller has already checked the header against its limits.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/gfx/Png.h"

namespace engine::detail {

// Decodes `file` (width x height, as its header says) into `pixels` as RGBA8 in `order`.
// Returns an empty string on success, else the reason.
std::string DecodePngWithSpng(std::span<const uint8_t> file, uint32_t width, uint32_t height, RowOrder order,
                              const PngLimits& limits, std::vector<uint8_t>& pixels);

}  // namespace engine::detail
