/*
 * Starts each tween afresh whenever its component is enabled, so showing an element again replays
 * its motion. RectTweener and FadeTweener first clear what still runs on their targets, then set
 * the start value and hand over only the end value, because the tween begins from the state it
 * finds. Without the needed component on the object, each handler returns early.
 */
#include "game/ui/RectTweener.h"

#include "engine/core/Object.h"
#include "engine/ui/ScrollRect.h"
#include "tween/Shortcuts.h"
#include "tween/To.h"
#include "tween/TransformTweens.h"
#include "tween/TweenManager.h"

// Any new setting must be added to this list by hand, or copies fall back to its default. The
// rectangle pointer stays null until OnEnable fetches the copy's own.
RectTweener::RectTweener(const RectTweener& o)
    : ComponentOf<RectTweener>(o), tweenType(o.tweenType), initialVector(o.initialVector), targetVector(o.targetVector),
      rotateMode(o.rotateMode), easeType(o.easeType), duration(o.duration), delay(o.delay), loop(o.loop),
      loopType(o.loopType) {}

void RectTweener::OnEnable() {
    rectTransform = GetObject().GetComponent<engine::RectTransform>();
    if (!rectTransform) return;
    tween::KillTweensOf(rectTransform);
    tween::KillTweensOf(&GetTransform());
    // Listeners run before the settings are read, so a change they make to the target or duration
    // still counts for this run.
    onEnable.Raise();
    engine::Transform& t = GetTransform();
    tween::Tween tw;
    switch (tweenType) {
        case TweenType::Position:
            rectTransform->SetAnchoredPosition({initialVector.x, initialVector.y});
            tw = tween::AnchorPos(*rectTransform, {targetVector.x, targetVector.y}, duration);
            break;
        case TweenType::Rotation:
            t.SetLocalEulerAngles(initialVector);
            tw = tween::LocalRotate(t, targetVector, duration);
            if (rotateMode == RotateMode::FastBeyond360) tw.From(initialVector);
            break;
        case TweenType::Scale:
            t.SetLocalScale(initialVector);
            tw = tween::Scale(t, targetVector, duration);
            break;
    }
    // The callback can outlive the component, so it checks the shared life flag before touching
    // any member.
    tw.SetDelay(delay).SetEase(easeType).OnComplete([this, life = Life()] {
        if (*life) onComplete.Raise();
    });
    if (loop) tw.SetLoops(-1, loopType);
}

void RectTweener::OnDisable() { onDisable.Raise(); }

void FadeTweener::OnEnable() {
    canvasGroup = GetObject().GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) return;
    tween::KillTweensOf(canvasGroup);
    canvasGroup->alpha = startValue;
    tween::Fade(*canvasGroup, endValue, duration);
}

void ScrollTweener::OnEnable() {
    auto* view = GetObject().GetComponent<engine::ScrollRect>();
    if (!view) return;
    view->SetVerticalNormalizedPosition(0);
    tween::VerticalScroll(*view, 1, 1.0f);
}
