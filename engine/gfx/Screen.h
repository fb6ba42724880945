// The screen as the game sees it: size in pixels and the safe area, set by the app from
// the platform each frame. Read by cameras, canvases and layout code.
#pragma once
#include <glm/vec2.hpp>

namespace engine {

struct ScreenInfo {
    int width = 1280;
    int height = 720;
    float safeX = 0, safeY = 0, safeWidth = 1280, safeHeight = 720;  // origin lower left
};

class Screen {
public:
    static int Width() { return info.width; }
    static int Height() { return info.height; }
    static glm::vec2 Size() { return {float(info.width), float(info.height)}; }
    static const ScreenInfo& Info() { return info; }
    static void Set(const ScreenInfo& i) { info = i; }

private:
    static inline ScreenInfo info{};
};

}  // namespace engine
