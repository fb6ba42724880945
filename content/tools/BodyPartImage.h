// Body-part images: the pictures a child colours. Every pixel is one of four kinds, and
// nothing else: white interior (255, 255, 255, 255), dark outline (76, 76, 76, 255), light
// outline (179, 179, 179, 255) or fully transparent (0, 0, 0, 0). The painting canvas tells
// interior from outline by exact values, so there is no anti-aliased fringe. Rendering is
// crisp at kSupersample times the size, then each pixel takes the kind most of its
// sub-pixels have (lines win a little more often so thin strokes stay unbroken).
// Leans on SvgRaster.h; not a general image quantiser.
#pragma once
#include <string>
#include <string_view>

#include "content/tools/RgbaImage.h"

namespace content {

constexpr int kSupersample = 4;
constexpr int kMaxBodyPartSide = 1024;
constexpr int kMinWhitePixels = 1000;
constexpr double kMinWhiteShare = 0.45;  // of the part's opaque pixels

struct BodyPartCounts {
    int white = 0, dark = 0, light = 0, transparent = 0, other = 0;
    int Opaque() const { return white + dark + light; }
};

// Renders a body-part SVG at width x height. Throws ContentError naming `file` when the
// drawing uses any colour but the three allowed ones (or any translucency), when it runs
// off its image, or when its white interior is too small for the painting progress test.
RgbaImage MakeBodyPartImage(std::string_view svg, const std::string& file, int width, int height);

// Counts the pixel kinds of a finished image (`other` counts pixels of no allowed kind).
BodyPartCounts CountBodyPart(const RgbaImage& image);

}  // namespace content
