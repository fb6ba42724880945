// The focus ring's picture: a texture drawn nine-sliced over its rectangle, so the ring
// keeps its thickness and round corners around a small button and a whole canvas alike.
// Not a general sliced image (the slices are always the texture's halves).
// Leans on engine::Graphic.
#pragma once
#include <memory>

#include "engine/gfx/Texture.h"
#include "engine/ui/Graphic.h"

namespace daubly {

class FocusFrame : public engine::Graphic {
public:
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<FocusFrame>(*this); }

    std::shared_ptr<engine::Texture> texture;  // a square ring; each quarter becomes a corner
    float corner = 48.0f;                      // canvas units a corner takes (less on a small rectangle)

    void Draw(const engine::UiDrawContext& ctx) override;
};

}  // namespace daubly
