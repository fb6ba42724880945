// Transform shortcuts: getters and setters over engine::Transform handed to To/ToAngles,
// each keyed on the transform and bound to its object's life.
#include "tween/TransformTweens.h"

#include <memory>

#include "engine/core/Object.h"
#include "tween/To.h"

namespace tween {
namespace {

// KillTweensOf(object) looks for the address of the object's transform, so the key must be exactly
// that pointer. The life token comes from the owning object. On an empty handle both calls do
// nothing, so a missing engine needs no check here.
Tween Bind(Tween tween, engine::Transform& transform) {
    tween.SetTarget(static_cast<const void*>(&transform)).SetLife(transform.GetObject().Life());
    return tween;
}

// One axis of a vec3 property; the other axes are read back at every step.
template <glm::vec3 (engine::Transform::*Get)() const, void (engine::Transform::*Set)(glm::vec3)>
Tween Axis(engine::Transform& transform, int axis, float end, float duration) {
    // The lambdas keep a bare pointer and do not extend the transform's life. They depend on the
    // token set by Bind, which the manager tests before each Advance.
    engine::Transform* t = &transform;
    return Bind(To([t, axis] { return (t->*Get)()[axis]; },
                   [t, axis](float v) {
                       // Reading afresh keeps what others wrote this frame: at (2, 5, 0), axis 0
                       // with v = 3 writes (3, 5, 0). A vector cached at the start would undo a
                       // MoveY running alongside.
                       glm::vec3 p = (t->*Get)();
                       p[axis] = v;
                       (t->*Set)(p);
                   },
                   end, duration),
                transform);
}

using T = engine::Transform;

}  // namespace

// Writes all three axes each step, so beside a MoveX on the same transform the tween later in the
// manager's list decides x.
Tween Move(T& transform, glm::vec3 end, float duration) {
    T* t = &transform;
    return Bind(To([t] { return t->Position(); }, [t](glm::vec3 p) { t->SetPosition(p); }, end, duration), transform);
}

Tween MoveX(T& transform, float x, float duration) { return Axis<&T::Position, &T::SetPosition>(transform, 0, x, duration); }
Tween MoveY(T& transform, float y, float duration) { return Axis<&T::Position, &T::SetPosition>(transform, 1, y, duration); }
Tween MoveZ(T& transform, float z, float duration) { return Axis<&T::Position, &T::SetPosition>(transform, 2, z, duration); }

Tween LocalMove(T& transform, glm::vec3 end, float duration) {
    T* t = &transform;
    return Bind(To([t] { return t->LocalPosition(); }, [t](glm::vec3 p) { t->SetLocalPosition(p); }, end, duration),
                transform);
}

Tween LocalMoveX(T& transform, float x, float duration) {
    return Axis<&T::LocalPosition, &T::SetLocalPosition>(transform, 0, x, duration);
}
Tween LocalMoveY(T& transform, float y, float duration) {
    return Axis<&T::LocalPosition, &T::SetLocalPosition>(transform, 1, y, duration);
}
Tween LocalMoveZ(T& transform, float z, float duration) {
    return Axis<&T::LocalPosition, &T::SetLocalPosition>(transform, 2, z, duration);
}

Tween Scale(T& transform, glm::vec3 end, float duration) {
    T* t = &transform;
    return Bind(To([t] { return t->LocalScale(); }, [t](glm::vec3 s) { t->SetLocalScale(s); }, end, duration),
                transform);
}

// Only the end is uniform. Each axis starts from its own scale, so (1, 3, 1) towards 2 grows on x
// and z, shrinks on y and becomes even only at the end.
Tween Scale(T& transform, float uniform, float duration) { return Scale(transform, glm::vec3(uniform), duration); }

// Goes through ToAngles, not To: from 10 to 350 the start is taken as 370 and the turn is 20
// degrees backwards, where To would sweep 340 forwards.
Tween Rotate(T& transform, glm::vec3 endDegrees, float duration) {
    T* t = &transform;
    return Bind(ToAngles([t] { return t->EulerAngles(); }, [t](glm::vec3 e) { t->SetEulerAngles(e); }, endDegrees,
                         duration),
                transform);
}

Tween LocalRotate(T& transform, glm::vec3 endDegrees, float duration) {
    T* t = &transform;
    return Bind(ToAngles([t] { return t->LocalEulerAngles(); }, [t](glm::vec3 e) { t->SetLocalEulerAngles(e); },
                         endDegrees, duration),
                transform);
}

Tween MovePath(T& transform, std::span<const glm::vec3> points, float duration, PathType type) {
    T* t = &transform;
    // Shared because std::function needs a copyable callable; copies of the setter then use one
    // Path, which lives as long as the last of them.
    auto path = std::make_shared<const Path>(points, type);
    // The tweened value is the fraction of the path, not a position. The getter's constant 0 is
    // what makes the movement begin at the first point, and easing shapes the fraction before
    // PointAt turns it into a place.
    return Bind(To([] { return 0.0f; }, [t, path](float f) { t->SetPosition(path->PointAt(f)); }, 1.0f, duration),
                transform);
}

}  // namespace tween
