// The guide hand's cycle and its tracing of the outline path.
#include "game/geometry/PathFollower.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/painting/DaublyManager.h"
#include "tween/Path.h"
#include "tween/Tweening.h"

using Quillby::Sketchory::DaublyManager;

// Prefers the component on the object named "DaublyManager" and falls back to the static instance.
// It then registers itself there, so the link runs both ways.
void PathFollower::OnEnable() {
    if (engine::Object* holder = GetEngine().Find("DaublyManager"))
        if (auto* found = holder->GetComponent<DaublyManager>()) daublyManager = found;
    if (!daublyManager) daublyManager = DaublyManager::daublyManager;
    if (daublyManager) daublyManager->pathFollower = this;
}

void PathFollower::Start() {
    handSprite = GetObject().Child(0);
    // The life token is captured by value and checked first, so the callback does nothing once
    // this component is destroyed. Until it runs, stopHandHolding normally keeps its initial true
    // and Update ignores touches.
    tween::DelayedCall(4.0f, [this, life = Life()] { if (*life) HandHoldingShowConditions(); }, true);
}

void PathFollower::Update() {
    if (stopHandHolding) return;
    const engine::Input& input = GetEngine().GetInput();
    if (input.PointerDown() && handHolding.IsRunning()) StopHandHolding();
    // Lifting the finger restarts the cycle even if none was running, unlike the press above.
    if (input.PointerUp()) StartHandHolding();
}

void PathFollower::HandHoldingShowConditions() {
    // Does nothing when the guide already serves this body part, so repeated calls do not restart
    // the cycle. A new ShapeIndex is recorded and releases the hold.
    if (!daublyManager || currentShapeIndex == daublyManager->ShapeIndex) return;
    currentShapeIndex = daublyManager->ShapeIndex;
    stopHandHolding = false;
    StartHandHolding();
}

void PathFollower::StartHandHolding() {
    // Ends any running cycle first, so two routines never drive the hand at once.
    StopHandHolding();
    handHolding = StartRoutine(HandHolding());
}

void PathFollower::StopHandHolding() {
    // Everything below is skipped when no cycle runs, so a tween started by calling CallMoveToAnim
    // directly is not stopped here.
    if (!handHolding.IsRunning()) return;
    if (handHoldingVO) handHoldingVO->SetMute(true);
    if (handSprite && handHoldingTween) {
        // The tween is killed without completing, so its OnComplete does not hide the hand and it
        // is hidden here instead.
        handHoldingTween.Kill(false);
        ShowHand(false);
    }
    handHolding.Stop();
    handHolding = {};
}

void PathFollower::ShowHand(bool shown) {
    if (handSprite) handSprite->SetActive(shown);
}

// One cycle: 3 s wait, silent trace, 5 s wait, trace with the prompt, a wait of the clip's length,
// silent trace, 10 s wait.
engine::Routine PathFollower::HandHolding() {
    co_await engine::WaitSeconds{3.0f};
    if (handHoldingVO) handHoldingVO->SetMute(true);
    ShowHandAnimation();
    // The wait lasts while the tween handle is live. If ShowHandAnimation started no tween, it
    // ends at once and the cycle moves on without a trace.
    co_await engine::WaitWhile{[this] { return bool(handHoldingTween); }};
    co_await engine::WaitSeconds{5.0f};
    if (handHoldingVO) {
        handHoldingVO->SetMute(false);
        handHoldingVO->Play();
    }
    ShowHandAnimation();
    co_await engine::WaitWhile{[this] { return bool(handHoldingTween); }};
    const auto clip = handHoldingVO ? handHoldingVO->Clip() : nullptr;
    // Counted from the end of the trace, not from the start of the prompt, so the prompt has time
    // to finish before it is muted. Without a clip the wait is 0.
    co_await engine::WaitSeconds{clip ? float(clip->Length()) : 0.0f};
    if (handHoldingVO) handHoldingVO->SetMute(true);
    ShowHandAnimation();
    co_await engine::WaitWhile{[this] { return bool(handHoldingTween); }};
    co_await engine::WaitSeconds{10.0f};
    // A new cycle; starting it ends this one.
    StartHandHolding();
}

void PathFollower::ShowHandAnimation() {
    if (currentShapeIndex < 0 || !daublyManager) return;
    const DaublyManager& d = *daublyManager;
    // A current entry on track 0 counts as animating.
    const bool animating = d.skeletonAnimation && d.character.Get() && d.skeletonAnimation->GetState() &&
                           d.skeletonAnimation->GetState()->GetCurrent(0);
    const engine::Camera* cam = d.CurrentCam;
    // Compares the squared distance, so 1e-10 means within 0.00001 units of the target. The
    // orthographic size must match exactly.
    const bool resting = cam && glm::dot(cam->GetTransform().Position() - d.targetCamPosition,
                                         cam->GetTransform().Position() - d.targetCamPosition) < 1e-10f &&
                         cam->orthographicSize == d.targetCamSize;
    if (!animating && resting) CallMoveToAnim();
    else ShowHand(false);
}

void PathFollower::CallMoveToAnim() {
    if (!daublyManager || daublyManager->path.empty()) return;
    const std::vector<glm::vec3>& path = daublyManager->path;
    // Measured along the straight segments the hand moves on, so speed and time agree.
    pathLength = tween::PathLength(path, tween::PathType::Linear);
    engine::Log::Info("Length of Path &&&" + std::to_string(path.size()));
    ShowHand(true);
    // Puts the hand on the first point before the tween starts, so it does not slide in from where
    // the last trace ended.
    GetTransform().SetPosition(path.front());
    // Paths shorter than 5 units are traced at 2 units per second and longer ones at 5. Lengths 4
    // and 10 both take 2 s.
    const float duration = pathLength < 5.0f ? pathLength * 0.5f : pathLength * 0.2f;
    handHoldingTween = tween::MovePath(GetTransform(), path, duration, tween::PathType::Linear)
                           .SetEase(tween::Ease::Linear)
                           .OnComplete([this, life = Life()] { if (*life) ShowHand(false); });
}
