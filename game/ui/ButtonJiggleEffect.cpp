// The button jiggle: a decaying random shake, and a tween bounce.
#include "game/ui/ButtonJiggleEffect.h"

#include "engine/core/Engine.h"
#include "tween/TransformTweens.h"

namespace daubly {

namespace {
constexpr float kStep = 0.05f;
// Compared with a squared distance, so it stands for 0.00001 world units.
constexpr float kReached = 1e-10f;

// Returns the target itself once it is within reach, so the arrival test in Update can succeed.
// From 0 to 0.12 with a step of 0.05, the positions are 0.05, 0.10 and 0.12.
glm::vec3 StepTowards(glm::vec3 from, glm::vec3 to, float maxStep) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    return len <= maxStep || len == 0.0f ? to : from + d / len * maxStep;
}
}  // namespace

// Without an assigned thisObj, the component shakes the object it sits on.
engine::Transform& ButtonJiggleEffect::Button() const { return thisObj ? thisObj->GetTransform() : GetTransform(); }

// Draws points in the cube from -1 to 1 until one falls inside the unit sphere, which about half
// of them do. Callers use one coordinate, which therefore lies between -1 and 1 and favours the
// middle.
glm::vec3 ButtonJiggleEffect::RandomInUnitSphere() {
    engine::Random& rng = GetEngine().Rng();
    for (;;) {
        const glm::vec3 p{rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f), rng.Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

// Targets are offset from the recorded rest positions, not the current ones, so the shake can't
// drift away. At intensity 0.3, a draw of -0.5 puts the button's target 0.15 below its rest. The
// button and Top or Bottom neighbours move in y, side neighbours in x.
void ButtonJiggleEffect::PickTargets() {
    const float i = temp_shake_intensity;
    targetpos = thisTargetPos + glm::vec3(0, RandomInUnitSphere().y * i, 0);
    const bool moveRight = btnPos == buttons::left || btnPos == buttons::middle;
    const bool moveLeft = btnPos == buttons::right || btnPos == buttons::middle;
    if (moveRight) rightTargetpos = rightOriginPosition + glm::vec3(RandomInUnitSphere().x * i, 0, 0);
    if (moveLeft) leftTargetpos = leftOriginPosition + glm::vec3(RandomInUnitSphere().x * i, 0, 0);
    if (btnPos == buttons::Top) topTargetpos = topOriginPosition + glm::vec3(0, RandomInUnitSphere().y * i, 0);
    if (btnPos == buttons::Bottom) bottomTargetpos = bottomOriginPosition + glm::vec3(0, RandomInUnitSphere().y * i, 0);
}

// Records where the button and its neighbours stand at this moment as their rest positions. That
// has to happen before PickTargets, which builds on them.
void ButtonJiggleEffect::Shake() {
    thisTargetPos = Button().Position();
    temp_shake_intensity = shake_intensity;
    auto rest = [](engine::Object* o, glm::vec3& into) {
        if (o) into = o->GetTransform().Position();
    };
    switch (btnPos) {
        case buttons::left: rest(Right, rightOriginPosition); break;
        case buttons::middle: rest(Right, rightOriginPosition), rest(Left, leftOriginPosition); break;
        case buttons::right: rest(Left, leftOriginPosition); break;
        case buttons::Top: rest(Top, topOriginPosition); break;
        case buttons::Bottom: rest(Bottom, bottomOriginPosition); break;
    }
    PickTargets();
}

void ButtonJiggleEffect::Update() {
    if (temp_shake_intensity <= 0) return;
    engine::Transform& button = Button();
    const glm::vec3 d = button.Position() - targetpos;
    // Only the button's own arrival triggers new targets; neighbours may still be on their way.
    // The default 0.3 falling by 0.002 gives about 150 rounds, and shake_decay must be positive
    // for the shake to end. Nothing moves back afterwards: the last targets are so close to rest
    // that the remaining offset is tiny.
    if (glm::dot(d, d) < kReached) {
        PickTargets();
        temp_shake_intensity -= shake_decay;
        return;
    }
    button.SetPosition(StepTowards(button.Position(), targetpos, kStep));
    auto follow = [](engine::Object* o, glm::vec3 target) {
        if (o) o->GetTransform().SetPosition(StepTowards(o->GetTransform().Position(), target, kStep));
    };
    switch (btnPos) {
        case buttons::left: follow(Right, rightTargetpos); break;
        case buttons::middle: follow(Right, rightTargetpos), follow(Left, leftTargetpos); break;
        case buttons::right: follow(Left, leftTargetpos); break;
        case buttons::Top: follow(Top, topTargetpos); break;
        case buttons::Bottom: follow(Bottom, bottomTargetpos); break;
    }
}

void ButtonJiggleEffect::tweenShake() {
    if (btnPos == buttons::Top || btnPos == buttons::Bottom) return;
    engine::Transform* button = &Button();
    // Each stage starts when the one before completes: 1.15, 0.85, then 1, in 0.9 seconds
    // altogether. The callbacks hold a plain pointer, so the button must still exist when they
    // run.
    tween::Scale(*button, glm::vec3(1.15f, 1.15f, 0), 0.3f).OnComplete([button] {
        tween::Scale(*button, glm::vec3(0.85f, 0.85f, 0), 0.3f).OnComplete([button] {
            tween::Scale(*button, glm::vec3(1, 1, 0), 0.3f);
        });
    });
    // Out and back take 0.45 seconds each, ending together with the button's bounce. Both values
    // are absolute local x positions, not offsets, so the layout must match them: a middle
    // button's neighbours rest at -190 and 190, the others at 0.
    auto push = [](engine::Object* o, float out, float back) {
        if (!o) return;
        engine::Transform* t = &o->GetTransform();
        tween::LocalMoveX(*t, out, 0.45f).OnComplete([t, back] { tween::LocalMoveX(*t, back, 0.45f); });
    };
    switch (btnPos) {
        case buttons::middle: push(Left, -200, -190), push(Right, 200, 190); break;
        case buttons::left: push(Right, 5, 0); break;
        case buttons::right: push(Left, -5, 0); break;
        default: break;
    }
}

}  // namespace daubly
