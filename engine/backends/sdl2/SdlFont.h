// SDL2_ttf text rasteriser: the FontRasterizer the interface's Text draws with, over one
// font file (a .ttc collection picks its face by index). A font that cannot be opened is
// reported once and leaves the rasteriser not Ready: text then draws nothing and the
// game goes on. Main thread only. The only text code that sees SDL.
//   Implemented: [X] UTF-8 strings at any pixel size (one face, resized on demand)
//                [X] measuring  [X] line breaks at '\n' and word wrap to a width
//                [X] left / centre / right line alignment  [X] RGBA, rows bottom-up
//   Missing:     [ ] font fallback across files  [ ] bold / italic styles  [ ] kerning control
#pragma once
#include <memory>
#include <string>

#include "engine/ui/FontRasterizer.h"

namespace engine {

class SdlFont : public FontRasterizer {
public:
    // Never null; check Ready().
    static std::shared_ptr<SdlFont> Open(const std::string& fontFile, long faceIndex = 0);
    ~SdlFont() override;
    SdlFont(const SdlFont&) = delete;
    SdlFont& operator=(const SdlFont&) = delete;

    bool Ready() const override;
    glm::ivec2 Measure(std::string_view utf8, int pixelSize, int wrapWidth = 0) override;
    std::shared_ptr<Texture> Render(std::string_view utf8, int pixelSize, const Color32& color, int wrapWidth = 0,
                                    TextLineAlign align = TextLineAlign::Left) override;
    int LineHeight(int pixelSize) override;

private:
    SdlFont() = default;
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace engine
