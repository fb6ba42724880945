// The screen as the game sees it: size in pixels and the safe area, set by the app from
// the platform each frame. Read by cameras, canvases and layout code.
#pragma once
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <vector>

namespace engine {

struct ScreenInfo {
    int width = 1280;
    int height = 720;
    float safeX = 0, safeY = 0, safeWidth = 1280, safeHeight = 720;  // origin lower left
};

// The last frame shown, as RGBA rows bottom-up (what "read the screen" returns).
struct ScreenPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

class Screen {
public:
    static int Width() { return info.width; }
    static int Height() { return info.height; }
    static glm::vec2 Size() { return {float(info.width), float(info.height)}; }
    static const ScreenInfo& Info() { return info; }
    static void Set(const ScreenInfo& i) { info = i; }

    // Reads the last frame that was shown; false when no reader is installed (the app
    // installs one that renders the frame's draw list in software, the same in a window
    // and headless).
    static bool Read(ScreenPixels& out) { return reader && reader(out); }
    static void SetReader(std::function<bool(ScreenPixels&)> r) { reader = std::move(r); }

private:
    static inline ScreenInfo info{};
    static inline std::function<bool(ScreenPixels&)> reader;
};

}  // namespace engine
