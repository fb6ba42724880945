// The fast rasteriser against a pixel-by-pixel statement of what it must draw: coverage by
// integer edge functions on snapped vertices with the top-left rule, texel coordinates and
// colours from barycentric weights, then the same sample, modulation and blend. Random
// triangles and quads (axis-aligned ones, flipped, rotated, with separable and twisted
// texture coordinates), every blend mode, filter, wrap mode, RGB and RGBA textures, clip
// rectangles; on a small image (one thread) and a large one (bands shared by threads).
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/backends/headless/RasterPixels.h"
#include "engine/backends/headless/RasterPrimitives.h"
#include "engine/backends/headless/SoftwareRasterizer.h"

using namespace engine;
using namespace engine::raster;

namespace {

// Everything one random picture needs. The pixels pointers in textures lead into the buffers held
// by texels, so a Scene has to outlive each render from it, and a copied Scene would still sample
// the buffers of the one it was copied from.
struct Scene {
    DrawList list;
    std::vector<std::vector<uint8_t>> texels;  // one per texture
    std::vector<TexelSource> textures;
};

// A made-up handle for texture i, not the address of a Texture, so it must not be dereferenced.
// Starting at 0x1000 keeps texture 0 apart from null, which stands for no texture. IndexOf undoes
// it: i = 2 gives 0x1020, and 0x20 / 16 is 2 again.
const Texture* KeyOf(size_t i) { return reinterpret_cast<const Texture*>(uintptr_t(0x1000 + 16 * i)); }
size_t IndexOf(const Texture* t) { return (reinterpret_cast<uintptr_t>(t) - 0x1000) / 16; }

// Texels mixing the values with special paths: transparent, opaque and in between.
std::vector<uint8_t> RandomTexels(std::mt19937& rng, int w, int h, int channels) {
    std::vector<uint8_t> px(size_t(w) * h * channels);
    for (size_t i = 0; i < px.size(); i += channels) {
        const int kind = int(rng() % 4);
        for (int k = 0; k < channels; ++k) px[i + k] = uint8_t(rng());
        if (channels == 4) px[i + 3] = kind == 0 ? 0 : kind == 1 ? 255 : px[i + 3];
        if (channels == 4 && kind == 0 && rng() % 2) px[i] = px[i + 1] = px[i + 2] = 0;
    }
    return px;
}

Scene RandomScene(uint32_t seed, int width, int height, int primitives) {
    std::mt19937 rng(seed);
    auto real = [&](double lo, double hi) { return lo + (hi - lo) * (rng() / double(std::mt19937::max())); };
    Scene s;
    s.list.clearR = 40, s.list.clearG = 90, s.list.clearB = 160, s.list.clearA = 200;
    const TexelSource::Wrap wraps[] = {TexelSource::Wrap::Repeat, TexelSource::Wrap::Clamp, TexelSource::Wrap::Mirror};
    for (int i = 0; i < 6; ++i) {
        TexelSource t;
        t.width = 1 + int(rng() % 9);
        t.height = 1 + int(rng() % 7);
        t.channels = i == 5 ? 3 : 4;
        t.bilinear = i % 2 == 0;
        t.wrapU = wraps[rng() % 3];
        t.wrapV = wraps[rng() % 3];
        s.texels.push_back(RandomTexels(rng, t.width, t.height, t.channels));
        s.textures.push_back(t);
    }
    // Set once texels has stopped growing. Returning s moves or elides the vectors, which leaves
    // the heap buffers, and so these addresses, as they are.
    for (size_t i = 0; i < s.textures.size(); ++i) s.textures[i].pixels = s.texels[i].data();
    const BlendMode modes[] = {BlendMode::Opaque, BlendMode::Alpha, BlendMode::Premultiplied, BlendMode::Additive};
    for (int n = 0; n < primitives; ++n) {
        const Texture* tex = rng() % 5 == 0 ? nullptr : KeyOf(rng() % s.textures.size());
        const BlendMode blend = modes[rng() % 8 < 2 ? 0 : 1 + rng() % 3];
        ClipRect clip;
        if (rng() % 4 == 0) clip = {int(real(-10, width / 2.0)), int(real(-10, height / 2.0)), int(real(0, width)), int(real(0, height))};
        auto vertex = [&](float x, float y, float u, float v) {
            DrawVertex d{{x, y}, {u, v}, uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
            return d;
        };
        const int kind = int(rng() % 4);
        const float x0 = float(real(-20, width + 10)), y0 = float(real(-20, height + 10));
        // Whole and half pixels too, where the fill rule decides.
        const float w = float(rng() % 3 == 0 ? std::round(real(1, width / 2.0) * 2) / 2 : real(0.3, width / 2.0));
        const float h = float(rng() % 3 == 0 ? std::round(real(1, height / 2.0) * 2) / 2 : real(0.3, height / 2.0));
        if (kind == 0) {  // a lone triangle
            DrawVertex v[3] = {vertex(x0, y0, float(real(-1.5, 2.5)), float(real(-1.5, 2.5))),
                               vertex(float(real(-20, width + 10)), float(real(-20, height + 10)), float(real(-1.5, 2.5)), float(real(-1.5, 2.5))),
                               vertex(float(real(-20, width + 10)), float(real(-20, height + 10)), float(real(-1.5, 2.5)), float(real(-1.5, 2.5)))};
            const uint32_t idx[3] = {0, 1, 2};
            s.list.AddTriangles(v, 3, idx, 3, tex, blend, clip);
            continue;
        }
        // An axis-aligned quad: one colour, its texture mapped along the axes (kind 1, maybe
        // flipped), or twisted (kind 2), or the quad turned (kind 3).
        const float u0 = float(real(-1.5, 2.5)), u1 = float(real(-1.5, 2.5)), v0 = float(real(-1.5, 2.5)), v1 = float(real(-1.5, 2.5));
        DrawVertex c[4] = {vertex(x0, y0, u0, v0), vertex(x0 + w, y0, u1, v0), vertex(x0 + w, y0 + h, u1, v1), vertex(x0, y0 + h, u0, v1)};
        // Trading the uv of opposite corners 1 and 3 makes u follow y and v follow x: from corner
        // 0 to corner 1, u stays at u0 while v runs from v0 to v1.
        if (kind == 2) std::swap(c[1].uv, c[3].uv);
        if (kind == 3) {
            const float a = float(real(0, 6.3)), cx = x0 + w / 2, cy = y0 + h / 2;
            for (DrawVertex& d : c) {
                const float dx = d.position.x - cx, dy = d.position.y - cy;
                d.position = {cx + dx * std::cos(a) - dy * std::sin(a), cy + dx * std::sin(a) + dy * std::cos(a)};
            }
        }
        if (rng() % 3 != 0)
            for (int k = 1; k < 4; ++k) c[k].r = c[0].r, c[k].g = c[0].g, c[k].b = c[0].b, c[k].a = c[0].a;
        if (rng() % 4 == 0)
            for (DrawVertex& d : c) d.r = d.g = d.b = d.a = 255;
        // The corner order and the diagonal vary as meshes and sprites make them.
        static const uint32_t orders[3][6] = {{0, 1, 2, 0, 2, 3}, {1, 2, 3, 3, 0, 1}, {2, 0, 1, 0, 2, 3}};
        // The first and last orders split the quad between corners 0 and 2, the second between 1
        // and 3. With a different colour at each corner the split shows in the picture, since each
        // triangle interpolates from its own three corners. The winding is the same in all three.
        s.list.AddTriangles(c, 4, orders[rng() % 3], 6, tex, blend, clip);
    }
    return s;
}

// The image as it must come out, drawn one triangle and one pixel at a time.
std::vector<uint8_t> Reference(const Scene& s, int width, int height) {
    std::vector<uint8_t> img(size_t(width) * height * 4);
    for (size_t i = 0; i < img.size(); i += 4)
        img[i] = s.list.clearR, img[i + 1] = s.list.clearG, img[i + 2] = s.list.clearB, img[i + 3] = s.list.clearA;
    for (const DrawCommand& c : s.list.commands) {
        const TexelSource* tex = c.texture ? &s.textures[IndexOf(c.texture)] : nullptr;
        for (uint32_t i = 0; i + 2 < c.indexCount; i += 3) {
            const DrawVertex* v[3];
            int64_t X[3], Y[3];
            for (int k = 0; k < 3; ++k) {
                v[k] = &s.list.vertices[s.list.indices[c.firstIndex + i + k]];
                // Snaps to 1/256 pixel: 10.3 becomes 2636.8, then 2637. From here on coverage is
                // exact integer arithmetic. It needs 64 bits: at x = 700 a coordinate is 179200,
                // and the product of two such values is about 3.2e10.
                X[k] = std::llround(double(v[k]->position.x) * 256), Y[k] = std::llround(double(v[k]->position.y) * 256);
            }
            // Twice the signed area of a, b and the point: positive when the point lies left of
            // the way from a to b, with y up, and zero on the line.
            auto edge = [&](int a, int b, int64_t px, int64_t py) { return (X[b] - X[a]) * (py - Y[a]) - (Y[b] - Y[a]) * (px - X[a]); };
            int64_t area = edge(0, 1, X[2], Y[2]);
            // Corners that fall on one line after snapping cover nothing, and a zero area would
            // later be a divisor.
            if (area == 0) continue;
            // Swapping two corners turns a clockwise triangle round, so one inside test serves
            // both windings and nothing is culled by its facing. The vertex pointers must move
            // with X and Y, or colours and uv would go to the wrong corner.
            if (area < 0) std::swap(v[1], v[2]), std::swap(X[1], X[2]), std::swap(Y[1], Y[2]), area = -area;
            // With the interior on the left of a to b, this holds for a top edge (level, running
            // left) and a left edge (running down). Two triangles on either side of a shared edge
            // walk it in opposite directions, so exactly one of them owns a pixel centre lying on
            // it.
            auto owns = [&](int a, int b) { return (Y[b] == Y[a] && X[b] < X[a]) || Y[b] < Y[a]; };
            // Division truncates towards zero, so the box is one pixel wider on each side; the
            // edge test has the last word. A triangle well off the image leaves an empty range.
            const int x0 = std::max<int64_t>(0, std::min({X[0], X[1], X[2]}) / 256 - 1);
            const int x1 = std::min<int64_t>(width - 1, std::max({X[0], X[1], X[2]}) / 256 + 1);
            const int y0 = std::max<int64_t>(0, std::min({Y[0], Y[1], Y[2]}) / 256 - 1);
            const int y1 = std::min<int64_t>(height - 1, std::max({Y[0], Y[1], Y[2]}) / 256 + 1);
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    if (c.clip.Enabled() && (x < c.clip.x || y < c.clip.y || x >= c.clip.x + c.clip.width || y >= c.clip.y + c.clip.height)) continue;
                    const int64_t px = 256 * int64_t(x) + 128, py = 256 * int64_t(y) + 128;
                    // e[k] belongs to the edge facing corner k, so e[k] / area is that corner's
                    // weight, and the three add up to area. own lists the edges in the same order
                    // and has to stay in step.
                    const int64_t e[3] = {edge(1, 2, px, py), edge(2, 0, px, py), edge(0, 1, px, py)};
                    const bool own[3] = {owns(1, 2), owns(2, 0), owns(0, 1)};
                    bool inside = true;
                    for (int k = 0; k < 3; ++k) inside &= e[k] > 0 || (e[k] == 0 && own[k]);
                    if (!inside) continue;
                    double l[3];
                    for (int k = 0; k < 3; ++k) l[k] = double(e[k]) / double(area);
                    uint8_t colour[4];
                    // Reads r, g, b and a through one pointer, which counts on their being four
                    // adjacent bytes in that order in DrawVertex.
                    const uint8_t* vc[3] = {&v[0]->r, &v[1]->r, &v[2]->r};
                    for (int k = 0; k < 4; ++k)
                        colour[k] = uint8_t(std::clamp(std::floor(l[0] * vc[0][k] + l[1] * vc[1][k] + l[2] * vc[2][k] + 0.5), 0.0, 255.0));
                    plain::Px out = plain::Colour(colour);
                    if (tex) {
                        const double u = l[0] * v[0]->uv.x + l[1] * v[1]->uv.x + l[2] * v[2]->uv.x;
                        const double w = l[0] * v[0]->uv.y + l[1] * v[1]->uv.y + l[2] * v[2]->uv.y;
                        const double scale = double(int64_t(1) << kTexelFractionBits);
                        // Subtracting 0.5 moves from texel edges to texel centres: u = 0.5 on a
                        // texture 4 wide gives 1.5, midway between texels 1 and 2. The result is
                        // rounded to kTexelFractionBits of fraction before TapOf picks texels and
                        // weight.
                        const Tap tx = TapOf(std::llround((u * tex->width - 0.5) * scale), tex->width, tex->wrapU, tex->bilinear);
                        const Tap ty = TapOf(std::llround((w * tex->height - 0.5) * scale), tex->height, tex->wrapV, tex->bilinear);
                        // No range check: i and j must already be wrapped into the texture by
                        // TapOf.
                        auto at = [&](int i, int j) {
                            const uint8_t* p = tex->pixels + (size_t(j) * tex->width + i) * tex->channels;
                            return tex->channels == 4 ? Texel<4>(p) : Texel<3>(p);
                        };
                        out = tex->bilinear ? plain::Bilinear(at(tx.i0, ty.i0), at(tx.i1, ty.i0), at(tx.i0, ty.i1), at(tx.i1, ty.i1), tx.w, ty.w)
                                            : plain::Unpack(at(tx.i0, ty.i0));
                        out = plain::Modulate(out, plain::Colour(colour));
                    }
                    uint8_t* d = &img[(size_t(y) * width + x) * 4];
                    switch (c.blend) {
                        case BlendMode::Opaque: plain::Blend<BlendMode::Opaque>(d, out); break;
                        case BlendMode::Alpha: plain::Blend<BlendMode::Alpha>(d, out); break;
                        case BlendMode::Premultiplied: plain::Blend<BlendMode::Premultiplied>(d, out); break;
                        case BlendMode::Additive: plain::Blend<BlendMode::Additive>(d, out); break;
                    }
                }
        }
    }
    return img;
}

TEST(SoftwareRasterizerMatchTest, EveryPixelAsDrawnOneAtATime) {
    struct Case { int width, height, primitives; uint32_t seed; };
    // A small image drawn by one thread; a large one shared out in bands.
    const Case cases[] = {{61, 37, 300, 1}, {97, 61, 300, 2}, {700, 420, 60, 3}};
    for (const Case& c : cases) {
        const Scene s = RandomScene(c.seed, c.width, c.height, c.primitives);
        SoftwareRasterizer r(c.width, c.height);
        r.Render(s.list, [&](const Texture* t) { return s.textures[IndexOf(t)]; });
        const std::vector<uint8_t> expected = Reference(s, c.width, c.height);
        // Stepped texel coordinates may round a bilinear weight the other way (1/256).
        int worst = 0, wx = 0, wy = 0;
        for (size_t i = 0; i < expected.size(); ++i) {
            const int d = std::abs(int(r.Pixels()[i]) - int(expected[i]));
            // Keeps just the first worst byte, for one message instead of thousands: at width 61,
            // byte 250 is pixel 62, that is 1,1.
            if (d > worst) worst = d, wx = int(i / 4) % c.width, wy = int(i / 4) / c.width;
        }
        EXPECT_LE(worst, 2) << c.width << "x" << c.height << ": worst at " << wx << "," << wy;
    }
}

TEST(SoftwareRasterizerMatchTest, BandsInAnyOrderGiveTheSamePixels) {
    const int width = 300, height = 200;
    const Scene s = RandomScene(7, width, height, 200);
    std::vector<const TexelSource*> textures;
    for (const DrawCommand& c : s.list.commands) textures.push_back(c.texture ? &s.textures[IndexOf(c.texture)] : nullptr);
    Prepared prepared;
    prepared.Build(s.list, textures, width, height);
    auto draw = [&](int band, bool backwards) {
        std::vector<uint8_t> img(size_t(width) * height * 4, 0);
        const Image image{img.data(), width, height};
        // Rounds up, so the last band may run past the image: 200 rows in bands of 7 make 29 bands
        // ending at row 203, and DrawRows has to stop at the image's edge.
        const int bands = (height + band - 1) / band;
        for (int k = 0; k < bands; ++k) {
            const int b = backwards ? bands - 1 - k : k;
            // Within a band the primitives keep their order, which blending needs; just the order
            // of the bands changes.
            for (const Primitive& p : prepared.Primitives()) prepared.DrawRows(p, image, b * band, (b + 1) * band);
        }
        return img;
    };
    const std::vector<uint8_t> whole = draw(height, false);
    // Equality is exact here, with no tolerance: what a row gets must not depend on the row its
    // band began with.
    for (int band : {1, 7, 16, 64}) EXPECT_EQ(draw(band, true), whole) << "bands of " << band << " rows";
}

#if defined(__SSE2__)
TEST(SoftwareRasterizerMatchTest, Sse2PixelsEqualThePlainOnes) {
    std::mt19937 rng(11);
    auto bytes = [](const plain::Px& p) { return std::vector<uint32_t>(p.c, p.c + 4); };
    // Px holds eight 16-bit lanes, of which the low four are this pixel's channels. The aligned
    // store needs the 16-byte alignment of l.
    auto lanes = [](sse2::Px p) {
        alignas(16) uint16_t l[8];
        _mm_store_si128(reinterpret_cast<__m128i*>(l), p);
        return std::vector<uint32_t>(l, l + 4);
    };
    for (int i = 0; i < 20000; ++i) {
        const uint32_t a = rng(), b = rng(), c = rng(), d = rng();
        const uint32_t wx = i % 7 == 0 ? 0 : rng() % 256, wy = i % 5 == 0 ? 0 : rng() % 256;
        const plain::Px pb = plain::Bilinear(a, b, c, d, wx, wy);
        ASSERT_EQ(lanes(sse2::Bilinear(a, b, c, d, wx, wy)), bytes(pb)) << std::hex << a << " " << b << " " << c << " " << d;
        const plain::Px tint = plain::Unpack(rng());
        const plain::Px src = plain::Modulate(pb, tint);
        ASSERT_EQ(lanes(sse2::Modulate(sse2::Unpack(a), sse2::Unpack(d))), bytes(plain::Modulate(plain::Unpack(a), plain::Unpack(d))));
        uint32_t sv;
        // Every third round forces the source alpha to an extreme: i = 0 gives 0, i = 3 gives 255,
        // i = 6 gives 0 again.
        const uint8_t sb[4] = {uint8_t(src.c[0]), uint8_t(src.c[1]), uint8_t(src.c[2]), uint8_t(i % 3 == 0 ? (i % 2) * 255 : src.c[3])};
        std::memcpy(&sv, sb, 4);
        const uint32_t dst = rng();
        auto blended = [&](auto blend, auto pixel) {
            uint8_t out[4];
            std::memcpy(out, &dst, 4);
            blend(out, pixel);
            return std::vector<uint8_t>(out, out + 4);
        };
        const plain::Px ps = plain::Unpack(sv);
        const sse2::Px ss = sse2::Unpack(sv);
        EXPECT_EQ(blended(plain::Blend<BlendMode::Opaque>, ps), blended(sse2::Blend<BlendMode::Opaque>, ss));
        EXPECT_EQ(blended(plain::Blend<BlendMode::Alpha>, ps), blended(sse2::Blend<BlendMode::Alpha>, ss));
        EXPECT_EQ(blended(plain::Blend<BlendMode::Premultiplied>, ps), blended(sse2::Blend<BlendMode::Premultiplied>, ss));
        EXPECT_EQ(blended(plain::Blend<BlendMode::Additive>, ps), blended(sse2::Blend<BlendMode::Additive>, ss));

        // Two pixels at once, one of them maybe transparent or opaque while the other is not.
        const uint32_t other = i % 4 == 0 ? (rng() & 0x00ffffffu) : i % 4 == 1 ? (rng() | 0xff000000u) : uint32_t(rng());
        // The forced alphas of sv and other follow different cycles, so they meet in several ways:
        // i = 0 makes both transparent, i = 9 both opaque, and i = 4 forces just the second one.
        const uint32_t dst2[2] = {dst, uint32_t(rng())};
        // Plain code blends the pixels one after the other, four bytes apart. The vector code gets
        // both in one register, the first in the low half, and writes the eight bytes in one call.
        auto pair = [&](auto one, auto two) {
            uint8_t a[8], b[8];
            std::memcpy(a, dst2, 8);
            std::memcpy(b, dst2, 8);
            one(a, plain::Unpack(sv));
            one(a + 4, plain::Unpack(other));
            two(b, _mm_unpacklo_epi64(sse2::Unpack(sv), sse2::Unpack(other)));
            return std::vector<uint8_t>(a, a + 8) == std::vector<uint8_t>(b, b + 8);
        };
        EXPECT_TRUE(pair(plain::Blend<BlendMode::Opaque>, sse2::Blend2<BlendMode::Opaque>));
        EXPECT_TRUE(pair(plain::Blend<BlendMode::Alpha>, sse2::Blend2<BlendMode::Alpha>)) << std::hex << sv << " " << other;
        EXPECT_TRUE(pair(plain::Blend<BlendMode::Premultiplied>, sse2::Blend2<BlendMode::Premultiplied>));
        EXPECT_TRUE(pair(plain::Blend<BlendMode::Additive>, sse2::Blend2<BlendMode::Additive>));
    }
}
#endif

}  // namespace
