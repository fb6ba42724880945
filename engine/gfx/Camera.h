// Orthographic cameras. A camera looks along its transform's forward axis (+z), shows
// `orthographicSize` world units from the centre to the top edge, clears to its
// background colour (or not) and sees the layers in its culling mask. Cameras draw in
// order of `depth`. Screen positions are pixels with the origin at the lower left.
#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace engine {

struct Ray {
    glm::vec3 origin;
    glm::vec3 direction;  // unit length
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public ComponentOf<Camera> {
public:
    float orthographicSize = 5.0f;
    glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    bool clearToBackground = true;  // false: draws over what earlier cameras drew
    uint32_t cullingMask = 0xFFFFFFFFu;
    float depth = 0.0f;
    float nearClip = 0.3f, farClip = 1000.0f;

    // The screen this camera covers; defaults to the whole screen (Screen).
    glm::vec2 PixelSize() const;
    float Aspect() const;

    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;  // screen.z: distance along the view
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;   // z: distance along the view
    Ray ScreenPointToRay(glm::vec2 screen) const;
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1u; }

    static Camera* Main();  // the enabled camera tagged "MainCamera", else the first enabled one
};

}  // namespace engine
