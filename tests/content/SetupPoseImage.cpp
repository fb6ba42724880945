// Triangle rasterisation of region attachments for the pose pictures.
#include "tests/content/SetupPoseImage.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/Texture.h"
#include "skeleton/RegionAttachment.h"

namespace assettree {
namespace {

// Lays source pixel s over destination d in place, both with straight alpha, meaning colour not
// multiplied by alpha.
void Over(uint8_t* d, const uint8_t* s) {
    // Besides saving work, this keeps oa above zero: with both pixels fully transparent the
    // division below would be by zero.
    if (s[3] == 0) return;
    // With source value 200 at alpha 128 over an opaque 100, a is about 0.502 and oa is 1, so the
    // result is 200 x 0.502 + 100 x 0.498, rounded to 150, and stays opaque.
    const double a = s[3] / 255.0, da = d[3] / 255.0, oa = a + da * (1 - a);
    for (int c = 0; c < 3; ++c) d[c] = uint8_t(std::lround((s[c] * a + d[c] * da * (1 - a)) / oa));
    d[3] = uint8_t(std::lround(oa * 255));
}

// One attachment ready to draw. Corner i has its position at xy[2i] and its texture coordinate at
// uv[2i]. The page is borrowed from the skeleton's attachment, so a Quad must not outlive it.
struct Quad {
    float xy[8];  // pixels, y up
    float uv[8];
    const engine::Texture* page;
};

}  // namespace

// Works in three passes: collect the quads and their bounds, rasterise them in slot order onto a
// canvas of that size, then crop to the pixels actually drawn. The result is an empty image when
// there is nothing visible.
Image DrawPose(const skeleton::Skeleton& skeleton, int margin) {
    std::vector<Quad> quads;
    // The bounds start inside out, so the first corner replaces all four.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const skeleton::Slot& slot : skeleton.Slots()) {
        auto* region = dynamic_cast<const skeleton::RegionAttachment*>(slot.GetAttachment().get());
        // Slots that are empty, hold another kind of attachment or have no loaded texture are
        // skipped; the cast of a null pointer simply gives null.
        if (!region || !region->region || !region->region->page || !region->region->page->texture) continue;
        Quad q;
        region->ComputeWorldVertices(slot.GetBone(), q.xy);
        auto uvs = region->UVs();
        std::copy(uvs.begin(), uvs.end(), q.uv);
        q.page = region->region->page->texture.get();
        for (int i = 0; i < 4; ++i) {
            q.xy[2 * i] *= 100, q.xy[2 * i + 1] *= 100;
            minX = std::min(minX, q.xy[2 * i]), maxX = std::max(maxX, q.xy[2 * i]);
            minY = std::min(minY, q.xy[2 * i + 1]), maxY = std::max(maxY, q.xy[2 * i + 1]);
        }
        quads.push_back(q);
    }
    Image canvas;
    if (quads.empty()) return canvas;
    // Bounds are rounded outwards so that no corner falls off the canvas: x from -12.3 to 20.1
    // gives x0 = -13 and a width of 21 + 13 = 34. The top, y1, becomes row 0.
    const int x0 = int(std::floor(minX)), y1 = int(std::ceil(maxY));
    canvas.width = int(std::ceil(maxX)) - x0;
    canvas.height = y1 - int(std::floor(minY));
    canvas.pixels.assign(size_t(canvas.width) * canvas.height * 4, 0);
    for (const Quad& q : quads) {
        const engine::Texture& page = *q.page;
        auto bytes = page.GetRawTextureData();
        for (size_t t = 0; t < skeleton::RegionAttachment::kTriangles.size(); t += 3) {
            const uint32_t* idx = &skeleton::RegionAttachment::kTriangles[t];
            // Canvas coordinates: x right, y down from the top.
            float px[3], py[3];
            for (int k = 0; k < 3; ++k) px[k] = q.xy[2 * idx[k]] - x0, py[k] = y1 - q.xy[2 * idx[k] + 1];
            // Twice the signed area. The sign depends on the winding, and dividing the weights by
            // it makes them positive inside the triangle either way, so mirrored attachments draw
            // too.
            const float area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
            // A collapsed triangle covers nothing and would make the weights divide by almost
            // zero.
            if (std::fabs(area) < 1e-6f) continue;
            const int bx0 = std::max(0, int(std::floor(std::min({px[0], px[1], px[2]})))), bx1 = std::min(canvas.width, int(std::ceil(std::max({px[0], px[1], px[2]}))));
            const int by0 = std::max(0, int(std::floor(std::min({py[0], py[1], py[2]})))), by1 = std::min(canvas.height, int(std::ceil(std::max({py[0], py[1], py[2]}))));
            for (int y = by0; y < by1; ++y)
                for (int x = bx0; x < bx1; ++x) {
                    // Coverage is tested at the pixel's centre.
                    const float cx = x + 0.5f, cy = y + 0.5f;
                    float w[3];
                    for (int k = 0; k < 3; ++k) {
                        const int a = (k + 1) % 3, b = (k + 2) % 3;
                        // Each weight is the share of the area opposite corner k. For corners
                        // (0,0), (4,0), (0,4) and centre (1.5, 0.5) the area is 16 and the weights
                        // are 8/16, 6/16 and 2/16, which add up to 1.
                        w[k] = ((px[b] - px[a]) * (cy - py[a]) - (cx - px[a]) * (py[b] - py[a])) / area;
                    }
                    // Half-open edges so two triangles of a quad never both cover a pixel.
                    if (w[0] < 0 || w[1] < 0 || w[2] < 0 || (t > 0 && (w[0] == 0 || w[1] == 0 || w[2] == 0))) continue;
                    float u = 0, v = 0;
                    for (int k = 0; k < 3; ++k) u += w[k] * q.uv[2 * idx[k]], v += w[k] * q.uv[2 * idx[k] + 1];
                    // A coordinate of exactly 1 would land one texel past the edge: on a page 256
                    // wide it gives 256, clamped to 255.
                    const int tx = std::clamp(int(u * page.Width()), 0, page.Width() - 1);
                    const int ty = std::clamp(int(v * page.Height()), 0, page.Height() - 1);  // rows bottom-up
                    Over(canvas.At(x, y), &bytes[(size_t(ty) * page.Width() + tx) * 4]);
                }
        }
    }
    // Inclusive bounds of the visible pixels, again starting inside out. cx1 stays -1 if all that
    // was drawn is transparent.
    int cx0 = canvas.width, cy0 = canvas.height, cx1 = -1, cy1 = -1;
    for (int y = 0; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            if (canvas.At(x, y)[3]) cx0 = std::min(cx0, x), cy0 = std::min(cy0, y), cx1 = std::max(cx1, x), cy1 = std::max(cy1, y);
    Image out;
    if (cx1 < 0) return out;
    // The extra 1 is there because both ends are inclusive: columns 5 to 14 with a margin of 2
    // give 10 + 4 = 14 pixels.
    out.width = cx1 - cx0 + 1 + 2 * margin;
    out.height = cy1 - cy0 + 1 + 2 * margin;
    out.pixels.assign(size_t(out.width) * out.height * 4, 0);
    for (int y = cy0; y <= cy1; ++y)
        for (int x = cx0; x <= cx1; ++x) std::copy_n(canvas.At(x, y), 4, out.At(x - cx0 + margin, y - cy0 + margin));
    return out;
}

Image Reduce(const Image& image, int maxSide) {
    // For an empty image the division gives infinity when maxSide is positive, so scale becomes 1
    // and the image is returned as it is. Sheet can therefore be given the empty result of
    // DrawPose.
    const double scale = std::min(1.0, double(maxSide) / std::max(image.width, image.height));
    if (scale >= 1.0) return image;
    Image out;
    // A thin picture keeps at least one pixel: 1000 x 3 reduced to 100 would otherwise round to a
    // height of 0.
    out.width = std::max(1, int(std::lround(image.width * scale)));
    out.height = std::max(1, int(std::lround(image.height * scale)));
    out.pixels.assign(size_t(out.width) * out.height * 4, 0);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            // Integer limits of the source block for this pixel. Going from 10 columns to 4 gives
            // blocks 0-1, 2-4, 5-6 and 7-9, so each source column is used exactly once.
            const int sx0 = x * image.width / out.width, sx1 = std::max(sx0 + 1, (x + 1) * image.width / out.width);
            const int sy0 = y * image.height / out.height, sy1 = std::max(sy0 + 1, (y + 1) * image.height / out.height);
            double sum[4] = {0, 0, 0, 0};
            for (int sy = sy0; sy < sy1; ++sy)
                for (int sx = sx0; sx < sx1; ++sx) {
                    const uint8_t* p = image.At(sx, sy);
                    // Weighting by alpha keeps the hidden colour of transparent pixels out of the
                    // average. One opaque pixel of value 200 beside a transparent one gives colour
                    // 200 at alpha 128, not a darkened 100.
                    for (int c = 0; c < 3; ++c) sum[c] += p[c] * (p[3] / 255.0);
                    sum[3] += p[3] / 255.0;
                }
            const double n = double(sx1 - sx0) * (sy1 - sy0);
            uint8_t* o = out.At(x, y);
            o[3] = uint8_t(std::lround(sum[3] / n * 255));
            for (int c = 0; c < 3; ++c) o[c] = sum[3] > 0 ? uint8_t(std::lround(sum[c] / sum[3])) : 0;
        }
    return out;
}

Image Sheet(const std::vector<Image>& images, int cell) {
    // Rows are rounded up, so nine images need two. An empty list still gives one row of bare
    // checkerboard.
    const int columns = 8, rows = int((images.size() + columns - 1) / columns);
    Image sheet;
    sheet.width = columns * cell;
    sheet.height = std::max(1, rows) * cell;
    sheet.pixels.resize(size_t(sheet.width) * sheet.height * 4);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) {
            uint8_t* p = sheet.At(x, y);
            p[0] = p[1] = p[2] = ((x / 16 + y / 16) % 2) ? 238 : 250;
            p[3] = 255;
        }
    for (size_t i = 0; i < images.size(); ++i) {
        // Leaves at least five pixels free on each side, so cell must be greater than 10. The next
        // line centres the picture: 118 x 60 in a cell of 128 sits 5 from the left and 34 from the
        // top.
        Image small = Reduce(images[i], cell - 10);
        const int ox = int(i % columns) * cell + (cell - small.width) / 2, oy = int(i / columns) * cell + (cell - small.height) / 2;
        for (int y = 0; y < small.height; ++y)
            for (int x = 0; x < small.width; ++x) Over(sheet.At(ox + x, oy + y), small.At(x, y));
    }
    return sheet;
}

}  // namespace assettree
