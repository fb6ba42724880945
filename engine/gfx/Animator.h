// Animators that play a state by name: each state is a short keyframe clip of linear
// curves on the transform of the object or of a named child (position, scale, z
// rotation) or on the colour of a Tintable component there (sprites, interface images).
// States are data the scene gives; there is no state machine beyond "play this one".
#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

// A component whose colour an animator (or a tween) may drive.
class Tintable {
public:
    virtual ~Tintable() = default;
    virtual glm::vec4 GetTint() const = 0;
    virtual void SetTint(glm::vec4 colour) = 0;
};

struct AnimationCurve {
    std::vector<glm::vec2> keys;  // (time, value), times increasing
    float Evaluate(float time) const;  // linear between keys, held outside them
};

enum class AnimatedProperty { PositionX, PositionY, PositionZ, ScaleX, ScaleY, ScaleZ, RotationZ, ColorR, ColorG, ColorB, ColorA };

struct AnimationTrack {
    std::string path;  // child path from the animator's object ("" = the object itself)
    AnimatedProperty property = AnimatedProperty::PositionX;
    AnimationCurve curve;
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

class Animator : public ComponentOf<Animator> {
public:
    std::vector<std::shared_ptr<const AnimatorState>> states;
    float speed = 1.0f;

    // Starts the named state from its beginning; an unknown name is logged and ignored.
    void Play(const std::string& stateName);
    const std::string& CurrentState() const { return current ? current->name : empty; }
    float NormalizedTime() const;       // 0..1 within the current loop, 1 when a one-shot ended
    bool IsPlaying() const { return current && (current->loop || time < double(current->length)); }

protected:
    void Update() override;

private:
    void ApplyPose();
    std::shared_ptr<const AnimatorState> current;
    double time = 0.0;  // summed in double so a clip ends on the frame its length is reached
    inline static const std::string empty;
};

}  // namespace engine
