/*
 * Samples keyframe curves against a running clock and writes the values into transforms and tints.
 * Play selects a state, rewinds the clock and applies the first pose at once; Update advances the
 * clock by scaled frame time and applies the pose again. ApplyPose overwrites only the component a
 * track drives, so several tracks can combine on one object, and the later track wins when two
 * drive the same one.
 */
#include "engine/gfx/Animator.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().x) return keys.front().y;
    if (t >= keys.back().x) return keys.back().y;
    for (size_t i = 1; i < keys.size(); ++i) {
        // The first key at or past t ends the segment: keys (0, 10) and (2, 20) give 15 at t = 1.
        if (t <= keys[i].x) {
            const glm::vec2 a = keys[i - 1], b = keys[i];
            float span = b.x - a.x;
            return span > 0 ? a.y + (b.y - a.y) * (t - a.x) / span : b.y;
        }
    }
    return keys.back().y;
}

void Animator::Play(const std::string& stateName) {
    for (auto& s : states) {
        if (s && s->name == stateName) {
            // Sharing ownership keeps the playing state alive even if it is removed from the list.
            current = s;
            time = 0.0;
            ApplyPose();
            return;
        }
    }
    Log::Warning("animator on \"" + GetObject().name + "\" has no state \"" + stateName + "\"");
}

float Animator::NormalizedTime() const {
    if (!current || current->length <= 0) return 1.0f;
    if (!current->loop) return float(std::min(time / current->length, 1.0));
    return float(std::fmod(time, double(current->length)) / current->length);
}

void Animator::Update() {
    if (!current) return;
    if (!current->loop && time >= current->length) return;  // finished: holds the last pose
    // The step may overshoot the end; ApplyPose clamps it, so a one-shot still lands exactly on
    // its last pose.
    time += double(GetEngine().Time().deltaTime) * speed;
    ApplyPose();
}

void Animator::ApplyPose() {
    if (!current) return;
    // At 5 s a looping 2 s clip samples 1 s, while a one-shot samples 2 s.
    float t = float(current->loop && current->length > 0 ? std::fmod(time, double(current->length))
                                                          : std::min(time, double(current->length)));
    for (const AnimationTrack& track : current->tracks) {
        Object* target = track.path.empty() ? &GetObject() : GetObject().FindChild(track.path);
        // A track whose child is not found is skipped silently, and the others still apply.
        if (!target) continue;
        float v = track.curve.Evaluate(t);
        Transform& tr = target->GetTransform();
        glm::vec3 p = tr.LocalPosition(), s = tr.LocalScale();
        switch (track.property) {
            case AnimatedProperty::PositionX: tr.SetLocalPosition({v, p.y, p.z}); break;
            case AnimatedProperty::PositionY: tr.SetLocalPosition({p.x, v, p.z}); break;
            case AnimatedProperty::PositionZ: tr.SetLocalPosition({p.x, p.y, v}); break;
            case AnimatedProperty::ScaleX: tr.SetLocalScale({v, s.y, s.z}); break;
            case AnimatedProperty::ScaleY: tr.SetLocalScale({s.x, v, s.z}); break;
            case AnimatedProperty::ScaleZ: tr.SetLocalScale({s.x, s.y, v}); break;
            case AnimatedProperty::RotationZ: {
                glm::vec3 e = tr.LocalEulerAngles();
                tr.SetLocalEulerAngles({e.x, e.y, v});
                break;
            }
            default: {
                for (auto& c : target->Components()) {
                    auto* tint = dynamic_cast<Tintable*>(c.get());
                    if (!tint) continue;
                    glm::vec4 col = tint->GetTint();
                    // Relies on the four colour properties being consecutive in the enum, in RGBA
                    // order: ColorB gives 2, the blue channel. A new property that is not a colour
                    // needs its own case above.
                    int channel = int(track.property) - int(AnimatedProperty::ColorR);
                    col[channel] = v;
                    tint->SetTint(col);
                    // Only the first Tintable on the object is driven.
                    break;
                }
            }
        }
    }
}

}  // namespace engine
