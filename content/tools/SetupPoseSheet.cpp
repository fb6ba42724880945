// Back-to-front "over" composition on the sheet and an area-average reduction.
#include "content/tools/SetupPoseSheet.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

// Composition paints the parts one after another onto a transparent sheet and crops the result;
// reduction averages boxes of source pixels into a smaller image. Pixels store straight alpha, so
// both weight colour by alpha while mixing and divide the weight out again before storing.
void Over(uint8_t* dst, const uint8_t* src) {
    const int sa = src[3];
    if (sa == 0) return;
    if (sa == 255) {
        for (int c = 0; c < 4; ++c) dst[c] = src[c];
        return;
    }
    // Half-opaque over half-opaque gives oa = 0.5 + 0.5 * 0.5 = 0.75, with the new colour counting
    // two thirds and the old one third. oa cannot be zero, since sa is at least 1 here.
    const double a = sa / 255.0, da = dst[3] / 255.0, oa = a + da * (1 - a);
    for (int c = 0; c < 3; ++c) dst[c] = uint8_t(std::lround((src[c] * a + dst[c] * da * (1 - a)) / oa));
    dst[3] = uint8_t(std::lround(oa * 255));
}

}  // namespace

RgbaImage ComposeSetupPose(const CharacterSource& character, const std::map<std::string, PlacedImage>& images, int margin) {
    const int w = int(std::ceil(character.sheetWidth)), h = int(std::ceil(character.sheetHeight));
    RgbaImage sheet(w, h);
    for (const PartSource& part : character.parts) {
        const bool copy = !part.copyOf.empty();
        const PartSource& source = copy ? *character.Find(part.copyOf) : part;
        // Images are looked up by the source's name, so a copy needs no entry of its own; a source
        // without one makes at() throw.
        const PlacedImage& placed = images.at(source.name);
        // A copy keeps the source image's offset from the joint, mirrored when asked.
        const double dx = placed.left - source.jointX, dy = placed.top - source.jointY;
        // Mirroring swaps the extents either side of the joint: with dx = -20 and width 30 the
        // source spans -20 to 10, and the copy starts at 20 - 30 = -10 and ends at 20.
        const int left = int(std::lround(copy ? part.jointX + (part.mirror ? -dx - placed.image.width : dx) : placed.left));
        const int top = int(std::lround(copy ? part.jointY + dy : placed.top));
        for (int y = 0; y < placed.image.height; ++y)
            for (int x = 0; x < placed.image.width; ++x) {
                const int sx = part.mirror ? placed.image.width - 1 - x : x;
                const int tx = left + x, ty = top + y;
                if (tx >= 0 && ty >= 0 && tx < w && ty < h) Over(sheet.At(tx, ty), placed.image.At(sx, y));
            }
    }
    // The bounds start inside out, so the first visible pixel sets all four, and x1 still at -1
    // means nothing was drawn.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (sheet.At(x, y)[3]) x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < 0) return RgbaImage(1, 1);
    x0 = std::max(0, x0 - margin), y0 = std::max(0, y0 - margin);
    x1 = std::min(w - 1, x1 + margin), y1 = std::min(h - 1, y1 + margin);
    RgbaImage out(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) std::copy_n(sheet.At(x0 + x, y0 + y), 4, out.At(x, y));
    return out;
}

RgbaImage FitInto(const RgbaImage& image, int maxSide) {
    const double scale = std::min(1.0, double(maxSide) / std::max(image.width, image.height));
    if (scale >= 1.0) return image;
    // Thin images keep at least one pixel: 1000x2 fitted into 100 would otherwise round to a
    // height of 0.
    const int w = std::max(1, int(std::lround(image.width * scale))), h = std::max(1, int(std::lround(image.height * scale)));
    RgbaImage out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Neighbouring boxes meet without gap or overlap: 5 pixels reduced to 2 are split into
            // 0-1 and 2-4.
            const int sx0 = x * image.width / w, sx1 = std::max(sx0 + 1, (x + 1) * image.width / w);
            const int sy0 = y * image.height / h, sy1 = std::max(sy0 + 1, (y + 1) * image.height / h);
            double sum[4] = {0, 0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    const uint8_t* p = image.At(sx, sy);
                    const double a = p[3] / 255.0;
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
                    sum[3] += a;
                }
            const double n = double(sx1 - sx0) * double(sy1 - sy0);
            uint8_t* o = out.At(x, y);
            o[3] = uint8_t(std::lround(sum[3] / n * 255));
            // Dividing by summed alpha keeps transparent pixels from darkening edges: one opaque
            // pixel of value 200 among three clear ones gives colour 200 with alpha 64.
            for (int c = 0; c < 3; ++c) o[c] = sum[3] > 0 ? uint8_t(std::lround(sum[c] / sum[3])) : 0;
        }
    return out;
}

}  // namespace content
