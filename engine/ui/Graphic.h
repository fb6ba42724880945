// Graphics: the drawable interface elements (Image, RawImage, Text) share a colour, a
// pointer-target flag and a tint that controls set to show their state (pressed,
// disabled, toggled off) without touching the colour game code sets. A graphic draws
// as quads over its RectTransform's rectangle into the frame's draw list, with the
// group alpha and clipping of the canvas walk. Leans on Canvas (the walk), DrawList.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Canvas.h"

namespace engine {

class RectTransform;
class Texture;

// What a graphic draws into: the frame and the walk's state at its object.
struct UiDrawContext {
    DrawList& frame;
    const UiNode& node;

    // A quad over `local` (a rectangle in rt's local space) with texture coordinates
    // uvMin (lower left) to uvMax (upper right) and colour `color` times the group alpha.
    void AddQuad(const RectTransform& rt, const Rect& local, glm::vec2 uvMin, glm::vec2 uvMax,
                 const Texture* texture, const Color& color) const;
};

class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;  // false: the pointer passes through this graphic

    // Multiplies `color` when drawn; set by controls, white when left alone.
    void SetStateTint(const Color& tint) { stateTint = tint; }
    const Color& StateTint() const { return stateTint; }
    Color DrawColor() const;  // color x stateTint

    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const { return RootCanvasOf(GetObject()); }

    virtual void Draw(const UiDrawContext& ctx) = 0;
    // Whether a screen point is on this graphic; the rectangle by default.
    virtual bool IsRaycastHit(glm::vec2 screen) const;

protected:
    void Awake() override;  // adds a RectTransform when the object has none

private:
    Color stateTint{1, 1, 1, 1};
};

// Component-wise product of two colours.
Color Multiply(const Color& a, const Color& b);

}  // namespace engine
