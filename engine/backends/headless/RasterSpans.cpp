// The inner loops: a rectangle's rows read their texel taps from tables; a triangle's rows
// find their span from the three edges and step the fixed-point planes across it. Each
// loop is compiled for one blend mode, texel layout, filter and colour kind, so no choice
// is left for the pixel to make.
#include <type_traits>
#include <vector>

#include "engine/backends/headless/RasterPrimitives.h"

namespace engine::raster {
namespace {
// Carries a blend mode as a type, so a generic lambda that receives one can read it back with
// decltype(mode)::value and pass it on as a template argument.
template <BlendMode M>
using ModeC = std::integral_constant<BlendMode, M>;

// Turns the run-time mode into a compile-time one: fn is compiled for all four modes and called
// exactly once, for the one that matches. Alpha leaves the switch and is served by the last call.
template <typename Fn>
void WithBlend(BlendMode m, Fn&& fn) {
    switch (m) {
        case BlendMode::Opaque: return fn(ModeC<BlendMode::Opaque>{});
        case BlendMode::Premultiplied: return fn(ModeC<BlendMode::Premultiplied>{});
        case BlendMode::Additive: return fn(ModeC<BlendMode::Additive>{});
        case BlendMode::Alpha: break;
    }
    fn(ModeC<BlendMode::Alpha>{});
}
template <typename Fn>
void WithBool(bool b, Fn&& fn) {
    if (b) fn(std::true_type{});
    else fn(std::false_type{});
}
// Only 3 selects the three-byte layout; every other count is read as four bytes per texel.
template <typename Fn>
void WithChannels(int channels, Fn&& fn) {
    if (channels == 3) fn(std::integral_constant<int, 3>{});
    else fn(std::integral_constant<int, 4>{});
}

// The AND of the four bytes is 255 only when each of them is 255; one byte of 254 already gives
// 254 or less. Alpha counts too, because a true result lets the loops drop the modulation, which
// is the identity only when all four factors are 255.
bool IsWhite(const uint8_t c[4]) { return (c[0] & c[1] & c[2] & c[3]) == 255; }

// Rows are tightly packed, four bytes a pixel, with row 0 at the bottom. The widening to size_t
// comes first so that the product is not formed in int.
uint8_t* Row(const Image& image, int y) { return image.pixels + size_t(y) * image.width * 4; }

// Fills a rectangle that has no texture. The rows must already be cut to the primitive's own, as
// DrawRows does; the columns were cut when the primitive was built.
template <BlendMode M>
void FillRows(const Primitive& p, const Image& image, int y0, int y1) {
    if constexpr (M == BlendMode::Opaque) {
        uint32_t pattern;
        // Copying the bytes keeps R, G, B, A in memory order whatever the processor's byte order.
        std::memcpy(&pattern, p.colour, 4);
        for (int y = y0; y < y1; ++y) {
            uint32_t* d = reinterpret_cast<uint32_t*>(Row(image, y)) + p.minX;
            std::fill(d, d + (p.maxX - p.minX + 1), pattern);
        }
    } else {
        const px::Px s = px::Colour(p.colour);
        for (int y = y0; y < y1; ++y) {
            uint8_t* d = Row(image, y) + size_t(p.minX) * 4;
            int x = p.minX;
#if defined(__SSE2__)
            // The colour sits in both halves of s2, and x is shared with the loop below, which
            // takes the odd pixel. For columns 3 to 7 the pairs are 3-4 and 5-6, and 7 is left
            // over.
            for (const __m128i s2 = _mm_unpacklo_epi64(s, s); x + 1 <= p.maxX; x += 2, d += 8) px::Blend2<M>(d, s2);
#endif
            for (; x <= p.maxX; ++x, d += 4) px::Blend<M>(d, s);
        }
    }
}

// Texels that leave every pixel as it was whatever their weights: no alpha where the source
// colour is scaled by alpha, nothing at all where it is premultiplied.
template <BlendMode M>
bool Invisible(uint32_t texels) {
    // Filtered callers pass the OR of their four texels, whose alpha byte is zero only if all four
    // alphas are. Premultiplied has to test the colour bytes as well, since a texel with alpha 0
    // and some colour still adds light.
    if constexpr (M == BlendMode::Alpha || M == BlendMode::Additive) return AlphaBits(texels) == 0;
    else if constexpr (M == BlendMode::Premultiplied) return texels == 0;
    else return false;
}

// One pixel's texture sample, or false when it cannot change the pixel.
template <BlendMode M, int C, bool Filtered>
[[gnu::always_inline]] inline bool Sample(const uint8_t* r0, const uint8_t* r1, const Tap& tx, uint32_t wy, px::Px& out) {
    // The taps are already wrapped, so the indices are used as they stand. Without filtering only
    // r0 and i0 matter.
    const uint32_t a = Texel<C>(r0 + size_t(tx.i0) * C);
    if constexpr (Filtered) {
        const uint32_t b = Texel<C>(r0 + size_t(tx.i1) * C), c = Texel<C>(r1 + size_t(tx.i0) * C),
                       d = Texel<C>(r1 + size_t(tx.i1) * C);
        if (Invisible<M>(a | b | c | d)) return false;
        // With both weights zero Bilinear would return a unchanged, so its arithmetic is skipped:
        // for 200 it gives (200 * 256 + 1) >> 1 = 25600, then (25600 * 256 + 16384) >> 15 = 200.
        out = (tx.w | wy) == 0 ? px::Unpack(a) : px::Bilinear(a, b, c, d, tx.w, wy);
    } else {
        if (Invisible<M>(a)) return false;
        out = px::Unpack(a);
    }
    return true;
}

// Draws a textured rectangle one pixel at a time. Both tap tables cover the whole primitive, not
// the rows asked for, so rows is indexed from p.minY and columns from p.minX.
template <BlendMode M, int C, bool Filtered, bool White>
void TexturedRectRows(const Primitive& p, const Tap* columns, const Tap* rows, const Image& image, int y0, int y1) {
    const TexelSource& tex = *p.texture;
    const size_t stride = size_t(tex.width) * C;
    const int n = p.maxX - p.minX + 1;
    const px::Px colour = px::Colour(p.colour);
    for (int y = y0; y < y1; ++y) {
        const Tap& ty = rows[y - p.minY];
        const uint8_t* r0 = tex.pixels + ty.i0 * stride;
        const uint8_t* r1 = tex.pixels + ty.i1 * stride;
        uint8_t* d = Row(image, y) + size_t(p.minX) * 4;
        for (int i = 0; i < n; ++i, d += 4) {
            px::Px t;
            // Skipping is harmless to the position, as the loop header moves i and d together.
            if (!Sample<M, C, Filtered>(r0, r1, columns[i], ty.w, t)) continue;
            if constexpr (!White) t = px::Modulate(t, colour);
            px::Blend<M>(d, t);
        }
    }
}

#if defined(__SSE2__)
// A filtered rectangle, row by row: the two texture rows are blended once per row into
// 16-bit texels (the first half of Bilinear, for every texel column the taps read), then
// each pair of pixels takes its two columns from that row and is blended in one go. The same
// arithmetic as Bilinear, so the same bytes.
template <BlendMode M, int C, bool White>
void FilteredRectRowsSse2(const Primitive& p, const Tap* columns, const Tap* rows, const Image& image, int y0, int y1) {
    const TexelSource& tex = *p.texture;
    const size_t stride = size_t(tex.width) * C;
    // The range covers every texel column read, even when wrapping splits it: a tap from texel 63
    // to texel 0 in a 64-wide texture gives lo 0 and count 64.
    const int n = p.maxX - p.minX + 1, lo = p.texelLo, count = p.texelHi - p.texelLo + 1;
    // One buffer per thread, because several threads may draw rows of the same frame at once; it
    // also keeps its memory between calls.
    thread_local std::vector<uint16_t> buffer;
    buffer.resize(size_t(count) * 4 + 4);
    // Taken after the resize, which may move the storage.
    uint16_t* blended = buffer.data();
    const __m128i z = _mm_setzero_si128();
    const __m128i colour = _mm_unpacklo_epi64(px::Colour(p.colour), px::Colour(p.colour));
    // Each column's two places in the blended row and its weights, once for all the rows drawn.
    struct Column {
        __m128i weights;
        uint32_t left, right;
    };
    thread_local std::vector<Column> taken;
    taken.resize(size_t(n));
    for (int k = 0; k < n; ++k) {
        const Tap& t = columns[k];
        // Each 32-bit lane holds the left weight in its low half and the right in its high half,
        // matching the l, r interleaving in horizontal. With t.w = 64 the weights are 192 and 64;
        // with lo = 8, texel 10 starts at element 8.
        taken[size_t(k)] = {_mm_set1_epi32(int((t.w << 16) | (256 - t.w))), uint32_t(t.i0 - lo) * 4, uint32_t(t.i1 - lo) * 4};
    }
    auto horizontal = [&](const Column& t) {
        const __m128i l = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(blended + t.left));
        const __m128i r = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(blended + t.right));
        const __m128i sum = _mm_madd_epi16(_mm_unpacklo_epi16(l, r), t.weights);
        // The halved vertical pass leaves 7 fraction bits and this one adds 8, so the shift is 15
        // and 16384 is the rounding half.
        return _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(16384)), 15);
    };
    for (int y = y0; y < y1; ++y) {
        const Tap& ty = rows[y - p.minY];
        const uint8_t* r0 = tex.pixels + ty.i0 * stride + size_t(lo) * C;
        const uint8_t* r1 = tex.pixels + ty.i1 * stride + size_t(lo) * C;
        const __m128i iy = _mm_set1_epi16(short(256 - ty.w)), wy = _mm_set1_epi16(short(ty.w)), one = _mm_set1_epi16(1);
        auto vertical = [&](__m128i a, __m128i b) {
            const __m128i v = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, z), iy), _mm_mullo_epi16(_mm_unpacklo_epi8(b, z), wy));
            // Halving brings the largest sum, 255 * 256 = 65280, down to 32640. That fits a signed
            // 16-bit lane, which the multiply-add in horizontal requires.
            return _mm_srli_epi16(_mm_add_epi16(v, one), 1);
        };
        int i = 0;
        if constexpr (C == 4) {
            for (; i + 1 < count; i += 2)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(blended + size_t(i) * 4),
                                 vertical(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + size_t(i) * 4)),
                                          _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + size_t(i) * 4))));
        } else {
            // RGB texels are widened one by one, with alpha 255: two of them fill only six bytes,
            // so an eight-byte load would mix in the next texel or run past the row.
            auto two = [](const uint8_t* q) {
                return _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(Texel<3>(q))), _mm_cvtsi32_si128(int(Texel<3>(q + 3))));
            };
            for (; i + 1 < count; i += 2)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(blended + size_t(i) * 4),
                                 vertical(two(r0 + size_t(i) * 3), two(r1 + size_t(i) * 3)));
        }
        // The last texel of an odd count is loaded alone, since a pair would read beyond the
        // range. A count of 5 makes pairs 0-1 and 2-3, then 4 here.
        if (i < count) {
            const int a = int(Texel<C>(r0 + size_t(i) * C)), b = int(Texel<C>(r1 + size_t(i) * C));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(blended + size_t(i) * 4), vertical(_mm_cvtsi32_si128(a), _mm_cvtsi32_si128(b)));
        }
        uint8_t* d = Row(image, y) + size_t(p.minX) * 4;
        int k = 0;
        for (; k + 1 < n; k += 2, d += 8) {
            // The sums are at most 255, so the signed packing changes nothing. Transparent samples
            // are not filtered out here; Blend2 leaves their pixels with the values they had.
            __m128i s2 = _mm_packs_epi32(horizontal(taken[size_t(k)]), horizontal(taken[size_t(k) + 1]));
            if constexpr (!White) s2 = px::Div255(_mm_mullo_epi16(s2, colour));
            px::Blend2<M>(d, s2);
        }
        // An odd last pixel needs the single Blend, as Blend2 would also write the pixel to the
        // right of the rectangle.
        if (k < n) {
            __m128i s1 = _mm_packs_epi32(horizontal(taken[size_t(k)]), z);
            if constexpr (!White) s1 = px::Modulate(s1, colour);
            px::Blend<M>(d, s1);
        }
    }
}
#endif

// Colour kinds of a triangle's pixels: one colour, or one per pixel from the planes.
enum class Colour { White, Flat, Smooth };

// Draws pixels x0 to x1, both included, of row y. The planes are evaluated afresh from the
// primitive's lower-left pixel for every span, so a row starts with the same values whichever
// range of rows it is drawn in. Inside the span they are stepped by integer additions, which match
// direct evaluation exactly and do not drift.
template <BlendMode M, int C, bool Filtered, Colour K, bool Textured>
void TriangleSpan(const Primitive& p, const TriangleSetup& s, uint8_t* row, int y, int x0, int x1) {
    const int64_t dx = x0 - p.minX, dy = y - p.minY;
    int64_t su = s.s[0] + s.s[1] * dx + s.s[2] * dy, sv = s.t[0] + s.t[1] * dx + s.t[2] * dy;
    int64_t col[4];
    if constexpr (K == Colour::Smooth)
        for (int k = 0; k < 4; ++k) col[k] = s.colour[k][0] + s.colour[k][1] * dx + s.colour[k][2] * dy;
    uint8_t* d = row + size_t(x0) * 4;
    const TexelSource* tex = p.texture;
    const px::Px flat = px::Colour(p.colour);
    int x = x0;
#if defined(__SSE2__)
    // Smooth spans stay out of this loop because it scales both pixels by one shared colour.
    if constexpr (Textured && K != Colour::Smooth) {
        // Two pixels at a time, blended in one go. Each sample is worked out in full even
        // when it cannot change its pixel, as the pair is written together: such a sample
        // blends to the pixel's own value.
        const size_t stride = size_t(tex->width) * C;
        const __m128i colour2 = _mm_unpacklo_epi64(flat, flat);
        // Each call also steps su and sv to the next pixel, so it must run once per pixel, in
        // order from left to right.
        auto sample = [&](px::Px& out) {
            const Tap tx = TapOf(su, tex->width, tex->wrapU, Filtered), ty = TapOf(sv, tex->height, tex->wrapV, Filtered);
            su += s.s[1];
            sv += s.t[1];
            const uint8_t* r0 = tex->pixels + ty.i0 * stride;
            const uint32_t a = Texel<C>(r0 + size_t(tx.i0) * C);
            if constexpr (Filtered) {
                const uint8_t* r1 = tex->pixels + ty.i1 * stride;
                const uint32_t b = Texel<C>(r0 + size_t(tx.i1) * C), c = Texel<C>(r1 + size_t(tx.i0) * C),
                               e = Texel<C>(r1 + size_t(tx.i1) * C);
                out = px::Bilinear(a, b, c, e, tx.w, ty.w);
                return !Invisible<M>(a | b | c | e);
            } else {
                out = px::Unpack(a);
                return !Invisible<M>(a);
            }
        };
        for (; x + 1 <= x1; x += 2, d += 8) {
            px::Px s0, s1;
            const bool v0 = sample(s0), v1 = sample(s1);
            // The pair is dropped only if neither sample shows. If one does, the other is blended
            // too: with alpha 0 over a value of 90, Div255(90 * 255) gives 90 back.
            if (!v0 && !v1) continue;
            __m128i s2 = _mm_unpacklo_epi64(s0, s1);
            if constexpr (K != Colour::White) s2 = px::Div255(_mm_mullo_epi16(s2, colour2));
            px::Blend2<M>(d, s2);
        }
    }
#endif
    // Takes the odd pixel left by the pair loop, with su and sv already at its position, or the
    // whole span where that loop does not apply.
    for (; x <= x1; ++x, d += 4) {
        px::Px colour = flat;
        if constexpr (K == Colour::Smooth) {
            uint8_t c[4];
            for (int k = 0; k < 4; ++k) {
                // Rounds away the 16 fraction bits: 127.5 is stored as 8355840, and adding 32768
                // before the shift gives 128. The clamp catches a rounded plane that strays just
                // outside 0..255, where the cast to a byte would wrap 256 to 0.
                c[k] = uint8_t(std::clamp<int64_t>((col[k] + 32768) >> 16, 0, 255));
                col[k] += s.colour[k][1];
            }
            colour = px::Colour(c);
        }
        px::Px out = colour;
        if constexpr (Textured) {
            const Tap tx = TapOf(su, tex->width, tex->wrapU, Filtered), ty = TapOf(sv, tex->height, tex->wrapV, Filtered);
            // All stepping comes before the continue below; otherwise an invisible sample would
            // shift the texture, or the colour, for the rest of the span.
            su += s.s[1];
            sv += s.t[1];
            const size_t stride = size_t(tex->width) * C;
            if (!Sample<M, C, Filtered>(tex->pixels + ty.i0 * stride, tex->pixels + ty.i1 * stride, tx, ty.w, out))
                continue;
            if constexpr (K != Colour::White) out = px::Modulate(out, colour);
        }
        px::Blend<M>(d, out);
    }
}
}  // namespace

// Cuts the requested rows to the primitive's and picks the loop by kind. p.maxY is inclusive,
// hence the + 1: a primitive on rows 10 to 20 asked for [16, 32) draws [16, 21). The primitive
// must come from this object, since its detail indexes the tables here, and the image must have
// the size given to Build, which set the bounds.
void Prepared::DrawRows(const Primitive& p, const Image& image, int y0, int y1) const {
    y0 = std::max(y0, p.minY);
    y1 = std::min(y1, p.maxY + 1);
    if (y0 >= y1) return;
    if (p.kind == Primitive::Kind::Rect) DrawRectRows(p, image, y0, y1);
    else DrawTriangleRows(p, image, y0, y1);
}

void Prepared::DrawRectRows(const Primitive& p, const Image& image, int y0, int y1) const {
    WithBlend(p.blend, [&](auto mode) {
        // Returns before the taps are touched, as none are made for a rectangle without a texture.
        if (!p.texture) return FillRows<decltype(mode)::value>(p, image, y0, y1);
        const Tap* columns = taps.data() + p.detail;
        // Build stores one tap per column and then one per row: for columns 4 to 13 the row taps
        // begin ten entries after detail.
        const Tap* rows = columns + (p.maxX - p.minX + 1);
#if defined(__SSE2__)
        // The return matters: going on to the general loop would blend the rectangle a second
        // time.
        if (p.texture->bilinear)
            return WithChannels(p.texture->channels, [&](auto channels) {
                WithBool(IsWhite(p.colour), [&](auto white) {
                    FilteredRectRowsSse2<decltype(mode)::value, decltype(channels)::value, decltype(white)::value>(
                        p, columns, rows, image, y0, y1);
                });
            });
#endif
        WithChannels(p.texture->channels, [&](auto channels) {
            WithBool(p.texture->bilinear, [&](auto bilinear) {
                WithBool(IsWhite(p.colour), [&](auto white) {
                    TexturedRectRows<decltype(mode)::value, decltype(channels)::value, decltype(bilinear)::value,
                                     decltype(white)::value>(p, columns, rows, image, y0, y1);
                });
            });
        });
    });
}

// Finds the covered span of each row by solving the three edge conditions for x, then hands it to
// the TriangleSpan compiled for this blend, layout, filter and colour kind.
void Prepared::DrawTriangleRows(const Primitive& p, const Image& image, int y0, int y1) const {
    const TriangleSetup& s = triangles[p.detail];
    const Colour kind = !p.flat ? Colour::Smooth : IsWhite(p.colour) ? Colour::White : Colour::Flat;
    auto rows = [&](auto span) {
        for (int y = y0; y < y1; ++y) {
            // Each edge bounds the row's pixels on one side (or takes all or none of them).
            const int64_t py = int64_t(y) * 256 + 128;
            int64_t lo = p.minX, hi = p.maxX;
            bool empty = false;
            for (int e = 0; e < 3; ++e) {
                // Along a row only the x term of an edge varies. With px = 256 * x + 128 the
                // condition becomes 256 * a * x + 128 * a + r >= bias.
                const int64_t r = s.b[e] * py + s.c[e], a = s.a[e];
                if (a == 0) {
                    // A horizontal edge has the same value for the whole row, so it accepts or
                    // rejects all of it.
                    empty |= r < s.bias[e];
                } else if (a > 0) {
                    // A left bound, rounded up. Division truncates towards zero, so only a
                    // positive remainder needs the + 1. With a = 256, r = -100000 and bias 0, num
                    // is 67232 and den 65536, so lo is 2; pixel 1 would give 98304 - 100000 < 0.
                    const int64_t num = s.bias[e] - r - 128 * a, den = 256 * a;
                    const int64_t q = num / den;
                    lo = std::max(lo, (num % den != 0 && num > 0) ? q + 1 : q);
                } else {
                    // Dividing by the negative a turns the condition into a right bound, rounded
                    // down; here truncation is wrong only for a negative num. With a = -256, r =
                    // 100000 and bias 1, num is 67231 and den 65536, so hi is 1.
                    const int64_t num = r + 128 * a - s.bias[e], den = -256 * a;
                    const int64_t q = num / den;
                    hi = std::min(hi, (num % den != 0 && num < 0) ? q - 1 : q);
                }
            }
            // A thin triangle can pass between two pixel centres, leaving lo above hi. Otherwise
            // both lie within minX..maxX, so they fit an int.
            if (!empty && lo <= hi) span(Row(image, y), y, int(lo), int(hi));
        }
    };
    WithBlend(p.blend, [&](auto mode) {
        constexpr BlendMode M = decltype(mode)::value;
        // Adds the colour kind as the last compile-time choice. The switch runs once per call,
        // outside the row loop.
        auto withKind = [&](auto channels, auto bilinear, auto textured) {
            constexpr int C = decltype(channels)::value;
            constexpr bool B = decltype(bilinear)::value, T = decltype(textured)::value;
            switch (kind) {
                case Colour::White:
                    return rows([&](uint8_t* r, int y, int a, int b) { TriangleSpan<M, C, B, Colour::White, T>(p, s, r, y, a, b); });
                case Colour::Flat:
                    return rows([&](uint8_t* r, int y, int a, int b) { TriangleSpan<M, C, B, Colour::Flat, T>(p, s, r, y, a, b); });
                case Colour::Smooth:
                    return rows([&](uint8_t* r, int y, int a, int b) { TriangleSpan<M, C, B, Colour::Smooth, T>(p, s, r, y, a, b); });
            }
        };
        // Without a texture, channels and filter are mere placeholders that TriangleSpan does not
        // use; fixing them avoids compiling identical variants. The return also keeps the null
        // texture from being read below.
        if (!p.texture) return withKind(std::integral_constant<int, 4>{}, std::false_type{}, std::false_type{});
        WithChannels(p.texture->channels, [&](auto channels) {
            WithBool(p.texture->bilinear, [&](auto bilinear) { withKind(channels, bilinear, std::true_type{}); });
        });
    });
}

}  // namespace engine::raster
