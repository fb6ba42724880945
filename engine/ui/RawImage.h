// RawImage: a texture shown over its rectangle through a texture-coordinate window
// (`uvRect`, in texture units: (0, 0, 2, 2) repeats a repeating texture twice each way),
// tinted by its colour. Without a texture it draws nothing. Leans on Graphic.
#pragma once
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<RawImage>(*this); }

    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void SetNativeSize();  // the texture's size in pixels, as canvas units
    void Draw(const UiDrawContext& ctx) override;
};

}  // namespace engine
