/*
 * Builds sprites from a rectangle of a texture and converts that rectangle from pixels to
 * normalised texture coordinates, with fallbacks for a missing or empty texture.
 */
#include "engine/gfx/Sprite.h"

#include "engine/gfx/Texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, glm::vec2 pivot, float ppu) {
    auto s = std::make_shared<Sprite>();
    // Read before the pointer is moved away on the next line.
    if (texture) s->name = texture->name;
    s->texture = std::move(texture);
    s->rect = rect;
    s->pivot = pivot;
    // Keeps a zero or negative scale out of the division in SizeInUnits.
    s->pixelsPerUnit = ppu > 0 ? ppu : 100.0f;
    return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture) {
    Rect r{0, 0, texture ? float(texture->Width()) : 0.0f, texture ? float(texture->Height()) : 0.0f};
    return Create(std::move(texture), r);
}

glm::vec2 Sprite::UvMin() const {
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return {0, 0};
    // A rect starting at x = 64 in a 256-pixel-wide texture gives 0.25.
    return {rect.x / float(texture->Width()), rect.y / float(texture->Height())};
}

glm::vec2 Sprite::UvMax() const {
    if (!texture || texture->Width() == 0 || texture->Height() == 0) return {1, 1};
    return {(rect.x + rect.width) / float(texture->Width()), (rect.y + rect.height) / float(texture->Height())};
}

}  // namespace engine
