// Sprites: a rectangle of a texture with a pivot and a pixels-per-unit scale, as the
// world (SpriteRenderer) and the interface (images) show them. A SpriteRenderer draws one
// sprite in the world with a colour, flips and a sorting order.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/gfx/Animator.h"
#include "engine/gfx/Renderers.h"

namespace engine {

class Texture;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // origin at the lower left
    bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

class Sprite {
public:
    // rect in texture pixels (origin lower left), pivot normalised within the rect.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot = {0.5f, 0.5f},
                                          float pixelsPerUnit = 100.0f);
    // The whole texture, pivot at the centre, 100 pixels per unit.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture);

    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;
    glm::vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;

    glm::vec2 SizeInUnits() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
    // Texture coordinates of the rect's corners (lower left and upper right).
    glm::vec2 UvMin() const;
    glm::vec2 UvMax() const;
};

class SpriteRenderer : public Renderer, public Tintable {
public:
    glm::vec4 GetTint() const override { return color; }
    void SetTint(glm::vec4 c) override { color = c; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<SpriteRenderer>(*this); }
    std::shared_ptr<Sprite> sprite;
    glm::vec4 color{1.0f};
    bool flipX = false, flipY = false;
    std::shared_ptr<Material> material;  // null: the default sprite material
};

}  // namespace engine
