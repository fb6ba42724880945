// GPU textures kept a moment after their engine texture went or stopped being drawn, for a
// new texture of the same size and format. Creating a large texture (the renderer
// allocates and clears its memory) took several milliseconds under a software renderer,
// and a scene change replaces full-screen pictures by others of the same size in one
// frame. Only large textures are kept, for a short while and up to a byte budget.
// Textures are the renderer's handles (SDL_Texture*), destroyed by the function given.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class SdlTextureSpares {
public:
    static constexpr size_t kMinBytes = 1u << 20;   // smaller ones are created quickly
    static constexpr size_t kMaxBytes = 24u << 20;  // about three full-screen pictures
    static constexpr long long kFrames = 45;        // under a second at 60 frames per second

    using Destroy = void (*)(void* texture);
    explicit SdlTextureSpares(Destroy destroy) : destroy(destroy) {}
    SdlTextureSpares(const SdlTextureSpares&) = delete;
    SdlTextureSpares& operator=(const SdlTextureSpares&) = delete;
    ~SdlTextureSpares() { Clear(); }

    // A kept texture of that size and format, now the caller's; null when none fits.
    void* Take(int width, int height, uint32_t format);
    // Keeps `texture` (4 bytes a pixel at most) from `frame` on, or destroys it at once
    // when it is small; the oldest kept go when the budget is exceeded.
    void Keep(void* texture, int width, int height, uint32_t format, long long frame);
    // Destroys those kept since before `frame` - kFrames.
    void Expire(long long frame);
    // Destroys all (before the renderer goes).
    void Clear();

private:
    struct Spare {
        void* texture;
        int width, height;
        uint32_t format;
        long long since;
        size_t Bytes() const { return size_t(width) * size_t(height) * 4; }
    };
    Destroy destroy;
    std::vector<Spare> spares;  // oldest first
};

}  // namespace engine
