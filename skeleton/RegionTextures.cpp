// Region pixels, premultiplication and the region-texture cache.
// The cache is a small list: characters have a few dozen pictures at most.
#include "skeleton/RegionTextures.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace skeleton {
namespace {

// The default, all zeros, stands for an empty rectangle; CopyOf turns it into a null texture.
struct IntRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// Rounds a picture rectangle to whole pixels and clips it to a width x height texture.
IntRect Clip(engine::Rect r, int width, int height) {
    // Edges are rounded, not the size, so neighbouring rectangles that share an edge still meet.
    // With x = 10.4 and width = 5.2 the edges go to 10 and 16, giving 6 pixels although the width
    // alone would round to 5.
    int x0 = std::max(0, int(std::lround(r.x))), y0 = std::max(0, int(std::lround(r.y)));
    int x1 = std::min(width, int(std::lround(r.x + r.width))), y1 = std::min(height, int(std::lround(r.y + r.height)));
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void CopySettings(const engine::Texture& from, engine::Texture& to) {
    to.filterMode = from.filterMode;
    to.anisoLevel = from.anisoLevel;
    to.wrapModeU = from.wrapModeU;
    to.wrapModeV = from.wrapModeV;
    to.wrapModeW = from.wrapModeW;
}

// Inverse of PremultiplyPixels up to rounding: c = 64 at a = 128 gives (64 x 255 + 64) / 128 =
// 128.
void UnpremultiplyPixels(std::span<uint8_t> rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        // Alpha 0 would divide by zero and has no colour left to recover; at alpha 255 both forms
        // are equal.
        if (a == 0 || a == 255) continue;
        // The clamp matters where a channel exceeds its alpha: c = 200 at a = 100 gives 510, which
        // would wrap in a byte.
        for (size_t c = 0; c < 3; ++c) rgba[i + c] = uint8_t(std::min(255u, (rgba[i + c] * 255u + a / 2) / a));
    }
}

// Leaves Apply to the callers, which first change the copied pixels in place.
std::shared_ptr<engine::Texture> CopyOf(const engine::Texture& source, IntRect r) {
    if (r.width <= 0 || r.height <= 0) return nullptr;
    auto t = engine::Texture::Create(r.width, r.height, engine::TextureFormat::RGBA32);
    t->CopyRect(source, r.x, r.y, r.width, r.height, 0, 0);
    t->name = source.name;
    CopySettings(source, *t);
    return t;
}

// The source is held weakly, so a cached copy doesn't keep its original alive; the copy itself is
// held strongly until its entry goes.
struct CacheEntry {
    std::weak_ptr<engine::Texture> source;
    const engine::Texture* key;
    uint64_t updateCount;
    IntRect rect;
    std::shared_ptr<engine::Texture> copy;
};
std::vector<CacheEntry>& Cache() {
    static std::vector<CacheEntry> cache;
    return cache;
}
}  // namespace

engine::Rect RegionRectOnTexture(const AtlasRegion& region) {
    const AtlasPage* page = region.page.get();
    if (!page || !page->texture || page->width <= 0 || page->height <= 0) return {};
    // A 1024-wide page with a 512-wide texture gives fx = 0.5, so a region at x = 101 lands on 50.
    float fx = float(page->texture->Width()) / float(page->width), fy = float(page->texture->Height()) / float(page->height);
    return {std::trunc(float(region.x) * fx), std::trunc(float(region.y) * fy), std::trunc(float(region.width) * fx),
            std::trunc(float(region.height) * fy)};
}

std::shared_ptr<engine::Texture> ToTexture(const AtlasRegion& region, const RegionTextureOptions& options) {
    if (!region.page || !region.page->texture) return nullptr;
    const engine::Texture& source = *region.page->texture;
    auto t = CopyOf(source, Clip(RegionRectOnTexture(region), source.Width(), source.Height()));
    if (!t) return nullptr;
    t->name = region.name;
    bool premultiplied = region.page->premultipliedTexture;
    // Pixels are converted only when the page's form differs from the requested one; multiplying
    // twice would darken them.
    if (options.premultiply && !premultiplied) PremultiplyPixels(t->GetRawTextureData());
    if (!options.premultiply && premultiplied) UnpremultiplyPixels(t->GetRawTextureData());
    t->Apply();
    return t;
}

std::shared_ptr<engine::Sprite> ToPicture(const AtlasRegion& region, float pixelsPerUnit) {
    if (!region.page || !region.page->texture) return nullptr;
    engine::Rect r = RegionRectOnTexture(region);
    glm::vec2 pivot{0.5f, 0.5f};
    // Pivot as a fraction of the packed size: original width 100, offsetX 10 and packed width 60
    // give (50 - 10) / 60 = 0.67. It can fall outside 0..1 when the trimming is lopsided. An empty
    // region keeps 0.5 and avoids the division by zero.
    if (region.width > 0 && region.height > 0)
        pivot = {(float(region.originalWidth) / 2 - float(region.offsetX)) / float(region.width),
                 (float(region.originalHeight) / 2 - float(region.offsetY)) / float(region.height)};
    auto s = engine::Sprite::Create(region.page->texture, r, pivot, pixelsPerUnit);
    s->name = region.name;
    return s;
}

// (x + 127) / 255 for x up to 255 x 255, without a division: equal for every such x.
// Alpha passes through as (a x 255 + 127) / 255 = a, so one formula serves all four bytes.
inline unsigned Div255(unsigned x) { return (x + 128u + ((x + 128u) >> 8)) >> 8; }

void PremultiplyPixels(std::span<uint8_t> rgba) {
    size_t i = 0;
#if defined(__SSE2__)
    // Four pixels at a time, each channel times its pixel's alpha in 16 bits (a character's
    // atlas page is premultiplied on the frame its tile is tapped).
    const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    // Multiplying the alpha lane by 255 instead of by itself lets alpha come out unchanged.
    const __m128i alphaOne = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i half = _mm_set1_epi16(128), zero = _mm_setzero_si128();
    const auto times = [&](__m128i px) {  // two pixels, 16 bits a channel
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_or_si128(_mm_andnot_si128(alphaLanes, a), alphaOne);
        // The sums fit unsigned 16 bits: 255 x 255 + 128 = 65153, and adding its high byte, 254,
        // gives 65407.
        const __m128i x = _mm_add_epi16(_mm_mullo_epi16(px, a), half);
        return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
    };
    for (; i + 16 <= rgba.size(); i += 16) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba.data() + i));
        const __m128i lo = times(_mm_unpacklo_epi8(px, zero)), hi = times(_mm_unpackhi_epi8(px, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(rgba.data() + i), _mm_packus_epi16(lo, hi));
    }
#endif
    // Takes the pixels left over from the blocks of four, or all of them without SSE2, with the
    // same results: c = 200 at a = 128 gives 100.
    for (; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) rgba[i + c] = uint8_t(Div255(rgba[i + c] * a));
    }
}

// Multiplies unconditionally, so the source must hold straight alpha.
std::shared_ptr<engine::Texture> PremultipliedCopy(const engine::Texture& source, engine::Rect rect) {
    auto t = CopyOf(source, Clip(rect, source.Width(), source.Height()));
    if (!t) return nullptr;
    PremultiplyPixels(t->GetRawTextureData());
    t->Apply();
    return t;
}

std::shared_ptr<engine::Texture> CachedPremultipliedCopy(const std::shared_ptr<engine::Texture>& source, engine::Rect rect) {
    if (!source) return nullptr;
    // The clipped rectangle is the key, so requests that round to the same pixels share one copy.
    IntRect r = Clip(rect, source->Width(), source->Height());
    auto& cache = Cache();
    // Must run before the search: a new texture could sit at a dead one's address and match its
    // key.
    std::erase_if(cache, [](const CacheEntry& e) { return e.source.expired(); });
    for (const CacheEntry& e : cache)
        if (e.key == source.get() && e.updateCount == source->UpdateCount() && e.rect.x == r.x && e.rect.y == r.y &&
            e.rect.width == r.width && e.rect.height == r.height)
            return e.copy;
    auto copy = PremultipliedCopy(*source, rect);
    // An empty result is not stored. Entries for earlier update counts stay until the source dies
    // or the cache is cleared.
    if (copy) cache.push_back({source, source.get(), source->UpdateCount(), r, copy});
    return copy;
}

void ClearRegionTextureCache() { Cache().clear(); }
// May include entries whose source is gone, since only CachedPremultipliedCopy sweeps them out.
size_t RegionTextureCacheSize() { return Cache().size(); }

}  // namespace skeleton
