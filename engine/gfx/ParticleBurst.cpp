/*
 * Simulates a burst of particles and draws each as a tinted quad. Play replaces the current
 * particles with a new set at the object's position, Update moves them and drops the expired ones,
 * and DrawTo derives size and colour from age without changing them. Positions are in world space,
 * so a burst stays behind when its object moves.
 */
#include "engine/gfx/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/Engine.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/DrawList.h"

namespace engine {

void ParticleBurst::Play() {
    Random& rng = GetEngine().Rng();
    glm::vec3 origin = GetTransform().Position();
    particles.clear();
    for (int i = 0; i < count; ++i) {
        float angle = rng.Range(0.0f, glm::two_pi<float>());
        float speed = rng.Range(minSpeed, maxSpeed);
        particles.push_back({origin, glm::vec2(std::cos(angle), std::sin(angle)) * speed, 0.0f, rng.Range(0.0f, 90.0f)});
    }
}

void ParticleBurst::Update() {
    float dt = GetEngine().Time().deltaTime;
    for (Particle& p : particles) {
        p.age += dt;
        // Velocity changes first, so this frame's move already includes its gravity.
        p.velocity += gravity * dt;
        p.position += glm::vec3(p.velocity * dt, 0.0f);
    }
    std::erase_if(particles, [this](const Particle& p) { return p.age >= lifetime; });
}

void ParticleBurst::DrawTo(const Camera& cam, DrawList& frame) const {
    for (const Particle& p : particles) {
        float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
        // Halved because corners are measured from the centre: a size from 1 to 0 gives 0.25 at
        // half life.
        float half = (startSize + (endSize - startSize) * t) * 0.5f;
        glm::vec4 c = startColor + (endColor - startColor) * t;
        auto byte = [](float v) { return uint8_t(std::nearbyint(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
        float a = glm::radians(p.spin);
        // The second axis is the first turned by 90 degrees, which keeps the quad square at any
        // spin.
        glm::vec2 ax(std::cos(a) * half, std::sin(a) * half), ay(-ax.y, ax.x);
        const glm::vec2 corners[4] = {-ax - ay, ax - ay, ax + ay, -ax + ay};
        const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        DrawVertex v[4];
        for (int k = 0; k < 4; ++k) {
            glm::vec3 s = cam.WorldToScreenPoint(p.position + glm::vec3(corners[k], 0.0f));
            v[k] = {{s.x, s.y}, uvs[k], byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
        }
        frame.AddQuad(v, texture.get(), BlendMode::Alpha);
    }
}

}  // namespace engine
