// Text: a string drawn over its rectangle at a font size in canvas units, placed by an
// alignment anchor, optionally wrapped to the rectangle's width. The string is
// rasterised by the installed FontRasterizer at the pixel size it has on screen (so it
// stays sharp under any canvas scale) in white, then tinted by the colour when drawn:
// the texture is kept until the string, the pixel size, the wrap width or the alignment
// changes, and colour fades cost nothing. No rich text, no per-glyph layout.
#pragma once
#include <memory>
#include <string>

#include "engine/ui/FontRasterizer.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Text>(*this); }
    Text() = default;
    Text(const Text& other);  // the copy renders its own texture

    std::string text;
    int fontSize = 14;                       // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;                        // break lines to fit the rectangle's width

    // Size the string needs at fontSize, in canvas units (wrapped to the rectangle's
    // width when `wrap`); (0, 0) without a font.
    glm::vec2 PreferredSize() const;

    void Draw(const UiDrawContext& ctx) override;

    // The texture of the last draw (null before the first, for empty text or without a font).
    const std::shared_ptr<Texture>& RenderedTexture() const { return rendered; }

private:
    struct Key {
        std::string text;
        int pixelSize = 0;
        int wrapWidth = 0;
        TextLineAlign align = TextLineAlign::Left;
        bool operator==(const Key&) const = default;
    };
    std::shared_ptr<Texture> rendered;
    Key renderedKey;
    bool haveRendered = false;
};

}  // namespace engine
