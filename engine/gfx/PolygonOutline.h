// The 2D polygon outline of a sprite's opaque area, as a component: when it is added to an
// object with a SpriteRenderer it traces the sprite's non-transparent pixels into closed
// paths in the object's local units (pixels / pixelsPerUnit, origin at the sprite's pivot).
// Path 0 is the largest outer outline. Recompute() traces again after the sprite changed.
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/gfx/SpriteOutline.h"

namespace engine {

class PolygonOutline : public ComponentOf<PolygonOutline> {
public:
    OutlineOptions options;
    std::vector<Path2D> paths;  // local units

    size_t PathCount() const { return paths.size(); }
    const Path2D& GetPath(size_t i) const { return paths.at(i); }
    void Recompute();

protected:
    void Awake() override { Recompute(); }
};

}  // namespace engine
