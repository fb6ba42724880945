// Enable-time tweens of interface elements: RectTweener moves, turns or scales its
// rectangle from an initial to a target value (once, or looping endlessly) with events
// when enabled, completed and disabled; FadeTweener fades its group fader; ScrollTweener
// scrolls its scroll view from the bottom to the top over 1 s.
#pragma once
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "tween/Ease.h"
#include "tween/Tween.h"

enum class TweenType { Position = 0, Rotation = 1, Scale = 2 };
// Fast: the short way round from the current angles; FastBeyond360: from the initial
// angles as given, so a target 360 degrees away is a whole turn.
enum class RotateMode { Fast = 0, FastBeyond360 = 1 };

class RectTweener : public engine::ComponentOf<RectTweener> {
public:
    TweenType tweenType = TweenType::Position;
    engine::RectTransform* rectTransform = nullptr;  // its own, taken when enabled
    glm::vec3 initialVector{1.0f}, targetVector{1.0f};
    RotateMode rotateMode = RotateMode::Fast;
    tween::Ease easeType = tween::Ease::Linear;
    float duration = 1;
    float delay = 0;
    bool loop = false;
    tween::LoopType loopType = tween::LoopType::Restart;
    engine::Broadcast onEnable, onComplete, onDisable;

    RectTweener() = default;
    RectTweener(const RectTweener& other);  // settings only: listeners belong to their scene

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class FadeTweener : public engine::ComponentOf<FadeTweener> {
public:
    engine::CanvasGroup* canvasGroup = nullptr;  // its own, taken when enabled
    float startValue = 0, endValue = 1, duration = 1;

protected:
    void OnEnable() override;
};

class ScrollTweener : public engine::ComponentOf<ScrollTweener> {
protected:
    void OnEnable() override;
};
