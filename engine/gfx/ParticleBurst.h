// A particle burst effect: Play() throws `count` small squares out of the object's
// position in random directions; they slow down under gravity, shrink and fade over their
// lifetime, and are drawn as alpha-blended quads (of a texture when given). Deterministic
// under the engine's seeded random source.
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/gfx/Renderers.h"

namespace engine {

class Texture;

class ParticleBurst : public Renderer {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<ParticleBurst>(*this); }

    int count = 24;
    float lifetime = 0.8f;              // seconds
    float minSpeed = 2.0f, maxSpeed = 5.0f;   // world units per second
    float startSize = 0.25f, endSize = 0.05f; // world units
    glm::vec4 startColor{1.0f, 0.85f, 0.2f, 1.0f};
    glm::vec4 endColor{1.0f, 0.4f, 0.8f, 0.0f};
    glm::vec2 gravity{0.0f, -6.0f};
    std::shared_ptr<Texture> texture;   // null: plain squares
    bool playOnEnable = false;

    void Play();
    void Stop() { particles.clear(); }
    bool IsPlaying() const { return !particles.empty(); }
    size_t AliveCount() const { return particles.size(); }

    void DrawTo(const Camera& camera, DrawList& frame) const override;

protected:
    void OnEnable() override {
        if (playOnEnable) Play();
    }
    void Update() override;

private:
    struct Particle {
        glm::vec3 position;
        glm::vec2 velocity;
        float age;
        float spin;
    };
    std::vector<Particle> particles;
};

}  // namespace engine
