// Crisp render, strict colour check on the sub-pixels, vote down to the final size,
// then the checks on the finished image.
#include "content/tools/BodyPartImage.h"

#include <cstdio>

#include "content/tools/ContentError.h"
#include "content/tools/SvgRaster.h"

namespace content {
namespace {

// Renders a part larger than needed, sorts every sub-pixel into one of these kinds, and lets each
// block of sub-pixels vote for one final pixel. KindOf reads a pixel and Put writes one, and both
// must agree on the exact colour values. The first four kinds also serve as indices into the vote
// count and the colour table, so their order matters and kOther has to stay last.
enum Kind : uint8_t { kTransparent, kDark, kLight, kWhite, kOther };

Kind KindOf(const uint8_t* p) {
    // With alpha 0 the colour bytes do not matter; Put later writes them as zeros.
    if (p[3] == 0) return kTransparent;
    if (p[3] != 255 || p[0] != p[1] || p[1] != p[2]) return kOther;
    switch (p[0]) {
        case 255: return kWhite;
        case 76: return kDark;
        case 179: return kLight;
        default: return kOther;
    }
}

// k must not be kOther, which has no row in the table.
void Put(uint8_t* out, Kind k) {
    static constexpr uint8_t kValues[4][4] = {{0, 0, 0, 0}, {76, 76, 76, 255}, {179, 179, 179, 255}, {255, 255, 255, 255}};
    for (int c = 0; c < 4; ++c) out[c] = kValues[k][c];
}

std::string Hex(const uint8_t* p) {
    char text[32];
    std::snprintf(text, sizeof text, "#%02x%02x%02x alpha %d", p[0], p[1], p[2], p[3]);
    return text;
}

}  // namespace

RgbaImage MakeBodyPartImage(std::string_view svg, const std::string& file, int width, int height) {
    if (width > kMaxBodyPartSide || height > kMaxBodyPartSide)
        Fail(file, "is " + std::to_string(width) + "x" + std::to_string(height) + "; body parts are at most " +
                       std::to_string(kMaxBodyPartSide) + " pixels on a side");
    constexpr int s = kSupersample;
    RgbaImage big = RenderSvg(svg, file, width * s, height * s, true);
    // Checks every sub-pixel before the vote, so a stray colour that would have been outvoted is
    // still refused. It also keeps kOther from indexing past the four counts below.
    for (int y = 0; y < big.height; ++y)
        for (int x = 0; x < big.width; ++x)
            if (KindOf(big.At(x, y)) == kOther)
                Fail(file, "uses colour " + Hex(big.At(x, y)) + " near (" + std::to_string(x / s) + ", " + std::to_string(y / s) +
                               "); body parts may use only #ffffff, #4c4c4c and #b3b3b3, fully opaque");

    RgbaImage image(width, height);
    constexpr int n = s * s;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int count[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < s; ++sy) {
                const uint8_t* p = big.At(x * s, y * s + sy);
                for (int sx = 0; sx < s; ++sx, p += 4) ++count[KindOf(p)];
            }
            const int opaque = count[kDark] + count[kLight] + count[kWhite];
            Kind k;
            // With 16 sub-pixels, fewer than 8 opaque ones give a transparent pixel. After that 6
            // dark ones are enough, then 6 light ones, even against more white: 6 dark and 10
            // white give dark. Below that the largest count wins, white taking ties and dark
            // beating light, so 5 dark and 5 white give white.
            if (opaque * 2 < n) k = kTransparent;
            else if (count[kDark] * 3 >= n) k = kDark;
            else if (count[kLight] * 3 >= n) k = kLight;
            else if (count[kWhite] >= count[kDark] && count[kWhite] >= count[kLight]) k = kWhite;
            else k = count[kDark] >= count[kLight] ? kDark : kLight;
            Put(image.At(x, y), k);
        }
    }

    // The outermost ring of pixels has to be transparent, so a drawing that merely touches the
    // border is refused as well.
    for (int x = 0; x < width; ++x)
        for (int y : {0, height - 1})
            if (image.At(x, y)[3] != 0)
                Fail(file, "runs off the top or bottom of its " + std::to_string(width) + "x" + std::to_string(height) + " image at x " + std::to_string(x));
    for (int y = 0; y < height; ++y)
        for (int x : {0, width - 1})
            if (image.At(x, y)[3] != 0)
                Fail(file, "runs off the left or right of its " + std::to_string(width) + "x" + std::to_string(height) + " image at y " + std::to_string(y));

    BodyPartCounts c = CountBodyPart(image);
    // Both limits must hold: 2000 opaque pixels need 1000 white ones, while 3000 need 1350.
    if (c.white < kMinWhitePixels || c.white < kMinWhiteShare * c.Opaque())
        Fail(file, "has " + std::to_string(c.white) + " white pixels of " + std::to_string(c.Opaque()) +
                       "; the progress test needs a white interior of at least " + std::to_string(kMinWhitePixels) + " pixels and " +
                       std::to_string(int(kMinWhiteShare * 100)) + "% of the part");
    return image;
}

BodyPartCounts CountBodyPart(const RgbaImage& image) {
    BodyPartCounts c;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) switch (KindOf(image.At(x, y))) {
                case kTransparent: ++c.transparent; break;
                case kDark: ++c.dark; break;
                case kLight: ++c.light; break;
                case kWhite: ++c.white; break;
                case kOther: ++c.other; break;
            }
    return c;
}

}  // namespace content
