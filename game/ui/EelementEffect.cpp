/*
 * Runs an endless tween on its object between enable and disable. Enabling records the rest pose
 * first and then starts the motion, since the tween targets are computed from that record.
 * Disabling kills the tween before writing the pose back, so that nothing moves the object
 * afterwards.
 */
#include "game/ui/EelementEffect.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "tween/TransformTweens.h"
#include "tween/TweenManager.h"

void EelementEffect::OnEnable() {
    tween::KillTweensOf(GetObject());
    engine::Transform& t = GetTransform();
    LocalPostion = t.LocalPosition();
    LocalScale = t.LocalScale();
    LocalRotation = t.EulerAngles();
    restRotation = t.LocalRotation();
    StartEffect();
}

void EelementEffect::OnDisable() {
    tween::KillTweensOf(GetObject());
    engine::Transform& t = GetTransform();
    t.SetLocalPosition(LocalPostion);
    t.SetLocalScale(LocalScale);
    t.SetLocalRotation(restRotation);
}

void EelementEffect::StartEffect() {
    if (efactType != EfactType::StarEffect) return Start(efactType);
    engine::Random& rng = GetEngine().Rng();
    // The rolled duration and easing overwrite the public fields, while efactType stays
    // StarEffect, so each enable rolls again.
    time = rng.Range(2.0f, 4.0f);
    TweenEaseType = tween::EaseFromIndex(rng.Range(0, tween::EaseCount));
    if (rng.Range(1, 4) == 2) return Start(EfactType::Rotate);
    Start(rng.Range(1, 3) == 1 ? EfactType::SpringRotate : EfactType::RotateLoop);
}

void EelementEffect::Start(EfactType type) {
    engine::Transform& t = GetTransform();
    const glm::vec3 r = LocalRotation;
    switch (type) {
        case EfactType::SpringRotate:
            // The swing starts 5 degrees past rest and aims 5 short of it: a rest angle of 30 goes
            // between 35 and 25.
            t.SetEulerAngles(t.EulerAngles() + glm::vec3(0, 0, 5));
            tween::Rotate(t, {r.x, r.y, r.z - 5}, time).SetEase(TweenEaseType).SetLoops(-1, tween::LoopType::Yoyo);
            break;
        case EfactType::Rotate:
            tween::Rotate(t, {r.x, r.y, r.z + 10}, time).SetEase(TweenEaseType).SetLoops(-1, tween::LoopType::Yoyo);
            break;
        case EfactType::Scale:
            // The target comes from the x scale alone: 1.5 gives 1.2.
            tween::Scale(t, 0.8f * t.LocalScale().x, time).SetEase(TweenEaseType).SetLoops(-1, tween::LoopType::Yoyo);
            break;
        case EfactType::MoveUpDown:
            tween::LocalMoveY(t, LocalPostion.y - 10, time).SetEase(TweenEaseType).SetLoops(-1, tween::LoopType::Yoyo);
            break;
        case EfactType::RotateLoop:
            tween::Rotate(t, {r.x, r.y, 180}, time).SetEase(TweenEaseType).SetLoops(-1, tween::LoopType::Incremental);
            break;
        // StartEffect swaps this value for a concrete motion, so it has nothing to start here.
        case EfactType::StarEffect: break;
    }
}
