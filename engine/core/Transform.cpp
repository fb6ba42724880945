/*
 * Computes world-space values from local ones by walking up the parent chain on every call.
 * Nothing is cached, so a change to a parent shows at once in its children, and each world getter
 * costs time in proportion to depth. World setters convert into the parent's space and store only
 * local values.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Object.h"

namespace engine {
namespace {
// fmod keeps the sign of its input, so -450 becomes -90 and then 270.
float Wrap360(float deg) {
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    // Tiny negative angles round to 360 above; report them as 0.
    if (std::abs(r - 360.0f) < 1e-4f) r = 0.0f;
    return r;
}
}  // namespace

Transform* Transform::Parent() const {
    Object* p = owner->Parent();
    return p ? &p->GetTransform() : nullptr;
}

glm::quat Transform::FromEuler(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Quaternion products act from right to left, so z turns first, then x, then y. ToEuler relies
    // on this order.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::ToEuler(glm::quat q) {
    // R = Ry * Rx * Rz. Row-major elements: m12 = -sin x, m02 = sin y cos x,
    // m22 = cos y cos x, m10 = cos x sin z, m11 = cos x cos z. glm indexes [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    float m12 = m[2][1], m02 = m[2][0], m22 = m[2][2], m10 = m[0][1], m11 = m[1][1];
    // Rounding can push the sine slightly past 1, where asin would give NaN. As asin stays within
    // 90 degrees either way, angles may come back in another form: (100, 0, 0) returns as (80,
    // 180, 180), the same rotation.
    float sx = std::clamp(-m12, -1.0f, 1.0f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {  // gimbal lock: put the whole turn into y
        z = 0.0f;
        // With x at 90 only y minus z matters, so y = 30 and z = 10 come back as y = 20 and z = 0.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {Wrap360(d.x), Wrap360(d.y), Wrap360(d.z)};
}

glm::vec3 Transform::LocalEulerAngles() const { return ToEuler(localRotation); }
void Transform::SetLocalEulerAngles(glm::vec3 degrees) { localRotation = FromEuler(degrees); }

glm::mat4 Transform::LocalMatrix() const {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition);
    m *= glm::mat4_cast(localRotation);
    return glm::scale(m, localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    glm::mat4 m = LocalMatrix();
    // Each parent goes on the left, so the object's own matrix acts first and the root's last.
    for (Transform* p = Parent(); p; p = p->Parent()) m = p->LocalMatrix() * m;
    return m;
}

glm::mat4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

glm::vec3 Transform::Position() const {
    Transform* p = Parent();
    return p ? glm::vec3(p->LocalToWorldMatrix() * glm::vec4(localPosition, 1.0f)) : localPosition;
}

void Transform::SetPosition(glm::vec3 world) {
    Transform* p = Parent();
    localPosition = p ? glm::vec3(p->WorldToLocalMatrix() * glm::vec4(world, 1.0f)) : world;
}

// Built from the rotations alone, so scale in the chain has no effect on it.
glm::quat Transform::Rotation() const {
    glm::quat q = localRotation;
    for (Transform* p = Parent(); p; p = p->Parent()) q = p->localRotation * q;
    return q;
}

void Transform::SetRotation(glm::quat world) {
    Transform* p = Parent();
    // World is parent times local, so the parent's inverse goes on the left: under a parent turned
    // 30 degrees about y, a world turn of 90 is stored as 60.
    localRotation = glm::normalize(p ? glm::inverse(p->Rotation()) * world : world);
}

glm::vec3 Transform::EulerAngles() const { return ToEuler(Rotation()); }
void Transform::SetEulerAngles(glm::vec3 degrees) { SetRotation(FromEuler(degrees)); }

// Multiplied per axis without regard to rotations between levels, so it is exact only where the
// axes line up.
glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = localScale;
    for (Transform* p = Parent(); p; p = p->Parent()) s *= p->localScale;
    return s;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 world) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(glm::vec3 local) const { return Rotation() * local; }

void Transform::Rotate(glm::vec3 axis, float degrees) {
    // Multiplying on the right makes the axis a local one. It may have any length except zero.
    localRotation = glm::normalize(localRotation * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

}  // namespace engine
