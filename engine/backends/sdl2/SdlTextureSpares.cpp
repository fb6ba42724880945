/*
 * Recycles large textures through one vector in order of arrival: Keep appends at the back and
 * trims from the front, Take removes the newest match, and Expire or Clear destroys what nobody
 * took.
 */
#include "engine/backends/sdl2/SdlTextureSpares.h"

#include <algorithm>
#include <iterator>

namespace engine {

void* SdlTextureSpares::Take(int width, int height, uint32_t format) {
    // The newest first: it is the one most likely still in the renderer's caches.
    for (auto it = spares.rbegin(); it != spares.rend(); ++it)
        if (it->width == width && it->height == height && it->format == format) {
            void* t = it->texture;
            // A reverse iterator's base() is the element after it, so the base() of the next one
            // is the element itself.
            spares.erase(std::next(it).base());
            return t;
        }
    return nullptr;
}

void SdlTextureSpares::Keep(void* texture, int width, int height, uint32_t format, long long frame) {
    if (!texture) return;
    const Spare kept{texture, width, height, format, frame};
    if (kept.Bytes() < kMinBytes || kept.Bytes() > kMaxBytes) {
        destroy(texture);
        return;
    }
    spares.push_back(kept);
    size_t total = 0;
    for (const Spare& s : spares) total += s.Bytes();
    while (total > kMaxBytes) {
        total -= spares.front().Bytes();
        destroy(spares.front().texture);
        spares.erase(spares.begin());
    }
}

void SdlTextureSpares::Expire(long long frame) {
    std::erase_if(spares, [this, frame](const Spare& s) {
        // With kFrames at 45, a texture kept at frame 100 survives Expire(145) and is destroyed by
        // Expire(146).
        if (s.since >= frame - kFrames) return false;
        destroy(s.texture);
        return true;
    });
}

void SdlTextureSpares::Clear() {
    for (const Spare& s : spares) destroy(s.texture);
    spares.clear();
}

}  // namespace engine
