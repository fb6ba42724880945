// A rectangular mask: everything beneath the object is clipped to the screen-aligned
// bounds of its rectangle (a rotated mask clips to its bounding box). Drawing and
// pointer hits both honour it. A ScrollRect clips its viewport the same way unless
// told not to. No stencil masks of arbitrary shape.
#pragma once
#include "engine/core/Component.h"

namespace engine {

class RectMask : public ComponentOf<RectMask> {};

}  // namespace engine
