// Image: a sprite stretched over its rectangle (or fitted inside it, keeping the
// sprite's proportions), tinted by its colour; without a sprite a plain coloured
// rectangle. Not sliced or filled. Leans on Graphic and Sprite.
#pragma once
#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Image>(*this); }

    std::shared_ptr<Sprite> sprite;
    bool preserveAspect = false;  // fit the sprite inside the rectangle, placed by the pivot

    // Sizes the rectangle to the sprite's pixels at the canvas's reference pixels per
    // unit (100): a 100-ppu sprite of 64 x 32 pixels becomes 64 x 32 canvas units.
    void SetNativeSize();
    // The part of the rectangle (local space) the sprite covers.
    Rect DrawnRect() const;

    void Draw(const UiDrawContext& ctx) override;
};

}  // namespace engine
