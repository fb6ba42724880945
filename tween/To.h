// Making tweens of any value through a getter and a setter, and delayed calls. These are
// what every shortcut is built from (TransformTweens.h here; image, colour, fader,
// camera, rectangle and audio shortcuts in the layers above). Tweens go to the manager of
// Engine::Current(); with no engine running they come back as empty handles (logged).
//
//   float alpha = 1;
//   tween::To([&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.5f)
//       .SetEase(tween::Ease::OutQuad)
//       .OnComplete([] { /* faded */ });
//
// A getter and setter that reach into an object should come with that object's life
// (SetTarget(object or component), or SetLife), so the tween stops when it is destroyed.
#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "tween/Tween.h"

namespace tween {

// Plain values: interpolated per component from the start the getter reads (or From) to
// end, over duration seconds.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 end, float duration);
Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 end, float duration);
Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 end, float duration);

// Euler angles in degrees, per component. A start read through the getter is first moved
// by whole turns to within 180 degrees of end on each axis, so 350 -> -5 turns 15 degrees,
// not 355; a From start or a relative end is taken as given (SetRelative with z = 360 is
// a full turn; with LoopType::Incremental, a continuous spin).
Tween ToAngles(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 endDegrees,
               float duration);

// Runs callback once after seconds of game time (real time when realTime). The handle
// kills it (the callback does not run) or completes it (the callback runs now); its
// Elapsed and Duration count the wait.
Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime = false);

// Shortcuts added by the interface layer, one line each on top of To (keyed on the
// component with SetTarget(component), so KillTweensOf(&component) and
// KillTweensOf(object) find them; a material is keyed on itself and takes the life of
// the renderer that holds it through SetLife):
//   Tween Fade(engine::Graphic& image, float alpha, float duration);         colour alpha
//   Tween Fade(engine::CanvasGroup& group, float alpha, float duration);     group fader alpha
//   Tween Color(engine::Material& material, glm::vec4 colour, float duration);
//   Tween Fade(engine::Material& material, float alpha, float duration);
//   Tween OrthoSize(engine::Camera& camera, float size, float duration);
//   Tween AnchorPos(engine::RectTransform& rect, glm::vec2 position, float duration);
//   Tween AnchorPosX(engine::RectTransform& rect, float x, float duration);
//   Tween SizeDelta(engine::RectTransform& rect, glm::vec2 size, float duration);
//   Tween VerticalScroll(engine::ScrollRect& view, float position, float duration);
//   Tween Volume(engine::AudioSource& source, float volume, float duration);

}  // namespace tween
