// Text rasterisation behind a small interface, so the interface layer never sees the
// font library: a FontRasterizer turns a UTF-8 string at a pixel size into an RGBA
// texture (rows bottom-up, straight alpha) and measures strings. The SDL2 backend
// provides one over SDL2_ttf (engine/backends/sdl2/SdlFont.h); the app installs it for
// the process with SetFontRasterizer. Without one, text draws nothing.
#pragma once
#include <memory>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/gfx/Color.h"

namespace engine {

class Texture;

enum class TextLineAlign { Left, Center, Right };  // how lines line up inside the block

class FontRasterizer {
public:
    virtual ~FontRasterizer() = default;

    // False when no font could be opened; every call then returns nothing.
    virtual bool Ready() const = 0;
    // Size in pixels of the rendered string. wrapWidth > 0 breaks lines at word
    // boundaries to fit that many pixels (a block that needed breaking is that wide,
    // its lines aligned within it); '\n' always breaks. Empty text is (0, 0).
    virtual glm::ivec2 Measure(std::string_view utf8, int pixelSize, int wrapWidth = 0) = 0;
    // The string drawn in `color` on transparent pixels, its size that of Measure; null
    // for empty text or when nothing can be drawn.
    virtual std::shared_ptr<Texture> Render(std::string_view utf8, int pixelSize, const Color32& color,
                                            int wrapWidth = 0, TextLineAlign align = TextLineAlign::Left) = 0;
    // Distance between baselines of consecutive lines, in pixels.
    virtual int LineHeight(int pixelSize) = 0;
};

// The process-wide rasterizer Text uses (null: none installed). Text drawn while none is
// installed is reported once per installation.
void SetFontRasterizer(std::shared_ptr<FontRasterizer> rasterizer);
FontRasterizer* GetFontRasterizer();
bool& MissingRasterizerReported();  // the "reported once" flag; SetFontRasterizer clears it

}  // namespace engine
