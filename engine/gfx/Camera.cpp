/*
 * Converts between screen pixels and world positions for an orthographic view and picks the main
 * camera. Both directions go through camera space, where the half height is orthographicSize and
 * the half width is that times the aspect; the transform's scale plays no part.
 */
#include "engine/gfx/Camera.h"

#include "engine/core/Engine.h"
#include "engine/gfx/Screen.h"

namespace engine {

glm::vec2 Camera::PixelSize() const { return Screen::Size(); }

float Camera::Aspect() const {
    glm::vec2 s = PixelSize();
    return s.y > 0 ? s.x / s.y : 1.0f;
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    glm::vec2 s = PixelSize();
    float nx = s.x > 0 ? screen.x / s.x * 2.0f - 1.0f : 0.0f;
    float ny = s.y > 0 ? screen.y / s.y * 2.0f - 1.0f : 0.0f;
    // With size 5 on an 800 x 400 screen, pixel (600, 200) has nx 0.5 and ny 0, so local x is 5
    // and y is 0.
    glm::vec3 local(nx * orthographicSize * Aspect(), ny * orthographicSize, screen.z);
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    const Transform& t = GetTransform();
    glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    glm::vec2 s = PixelSize();
    float halfW = orthographicSize * Aspect();
    float x = (local.x / (halfW > 0 ? halfW : 1.0f) + 1.0f) * 0.5f * s.x;
    float y = (local.y / (orthographicSize > 0 ? orthographicSize : 1.0f) + 1.0f) * 0.5f * s.y;
    return {x, y, local.z};
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    glm::vec3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClip});
    // The direction is the same for every pixel; only the origin moves.
    return {origin, glm::normalize(GetTransform().Rotation() * glm::vec3(0, 0, 1))};
}

Camera* Camera::Main() {
    if (!Engine::HasCurrent()) return nullptr;
    Engine& e = Engine::Current();
    Camera* first = nullptr;
    for (Camera* c : e.FindObjectsOfType<Camera>()) {
        if (!c->Enabled()) continue;
        if (c->GetObject().tag == "MainCamera") return c;
        if (!first) first = c;
    }
    return first;
}

}  // namespace engine
