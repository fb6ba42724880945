// Shortcuts that tween a transform: move (world or local, all axes or one), local scale,
// rotate (world or local Euler degrees) and move along a point path. Each is To or
// ToAngles on the transform's getter and setter, keyed on the transform (so
// KillTweensOf(&transform) and KillTweensOf(object) find it) and bound to its object's
// life (the tween ends silently when the object is destroyed).
#pragma once
#include <span>

#include <glm/glm.hpp>

#include "engine/core/Transform.h"
#include "tween/Path.h"
#include "tween/Tween.h"

namespace tween {

// Position. The single-axis forms leave the other two axes to whoever else moves them,
// so a MoveX and a MoveY can run side by side.
Tween Move(engine::Transform& transform, glm::vec3 end, float duration);       // world
Tween MoveX(engine::Transform& transform, float x, float duration);
Tween MoveY(engine::Transform& transform, float y, float duration);
Tween MoveZ(engine::Transform& transform, float z, float duration);
Tween LocalMove(engine::Transform& transform, glm::vec3 end, float duration);  // relative to the parent
Tween LocalMoveX(engine::Transform& transform, float x, float duration);
Tween LocalMoveY(engine::Transform& transform, float y, float duration);
Tween LocalMoveZ(engine::Transform& transform, float z, float duration);

// Local scale, per axis or uniform.
Tween Scale(engine::Transform& transform, glm::vec3 end, float duration);
Tween Scale(engine::Transform& transform, float uniform, float duration);

// Rotation as Euler degrees (z, then x, then y: see Transform.h), interpolated per
// component along the short way from the current angles (ToAngles in To.h). A bone turns
// about z alone, a character about y alone.
Tween Rotate(engine::Transform& transform, glm::vec3 endDegrees, float duration);       // world
Tween LocalRotate(engine::Transform& transform, glm::vec3 endDegrees, float duration);  // relative to the parent

// Moves the world position along the path through points, at constant speed along the
// path's length (before easing), in full 3D. The movement starts at the path's first
// point, not where the transform stands. Overshooting eases stop at the path's ends.
Tween MovePath(engine::Transform& transform, std::span<const glm::vec3> points, float duration,
               PathType type = PathType::Linear);

}  // namespace tween
