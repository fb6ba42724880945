// Position, rotation and scale of a scene object, relative to its parent, with the
// world-space views the game uses. Rotations are quaternions; Euler angles are degrees
// applied z first, then x, then y (so bones turn about z and characters about the
// vertical axis y). The hierarchy itself (parent, children) lives on Object.
#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

class Object;

class Transform {
public:
    explicit Transform(Object& owner) : owner(&owner) {}

    Object& GetObject() const { return *owner; }
    Transform* Parent() const;

    // Local values (relative to the parent).
    glm::vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(glm::vec3 p) { localPosition = p; }
    glm::quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(glm::quat q) { localRotation = glm::normalize(q); }
    glm::vec3 LocalScale() const { return localScale; }
    void SetLocalScale(glm::vec3 s) { localScale = s; }
    glm::vec3 LocalEulerAngles() const;            // degrees, each in [0, 360)
    void SetLocalEulerAngles(glm::vec3 degrees);

    // World values.
    glm::vec3 Position() const;
    void SetPosition(glm::vec3 world);
    glm::quat Rotation() const;
    void SetRotation(glm::quat world);
    glm::vec3 EulerAngles() const;                  // degrees, each in [0, 360)
    void SetEulerAngles(glm::vec3 degrees);
    glm::vec3 LossyScale() const;                   // product of the scales up the chain

    glm::mat4 LocalMatrix() const;                  // T * R * S
    glm::mat4 LocalToWorldMatrix() const;
    glm::mat4 WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(glm::vec3 local) const;
    glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    glm::vec3 TransformDirection(glm::vec3 local) const;  // rotation only

    void Translate(glm::vec3 worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(glm::vec3 axis, float degrees);     // about a local axis

    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }

    // Degrees (z, then x, then y) to a quaternion and back; exposed for tests and tweens.
    static glm::quat FromEuler(glm::vec3 degrees);
    static glm::vec3 ToEuler(glm::quat q);

private:
    friend class Object;
    friend class Engine;
    Object* owner;
    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
};

}  // namespace engine
