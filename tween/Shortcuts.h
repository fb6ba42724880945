// One-line tweens of the interface, camera, material and audio values the game animates:
// image and group-fader alpha, material colour, a camera's orthographic size, a
// rectangle's anchored position and size, a scroll view's position and a source's volume.
// Each is keyed on its component (KillTweensOf finds it by the component or its object)
// and stops with it. A material has no life of its own: pass the renderer holding it.
#pragma once
#include <glm/glm.hpp>

#include "tween/Tween.h"

namespace engine {
class Graphic;
class CanvasGroup;
class Material;
class Renderer;
class Camera;
class RectTransform;
class ScrollRect;
class AudioSource;
}  // namespace engine

namespace tween {

Tween Fade(engine::Graphic& image, float alpha, float duration);
Tween Fade(engine::CanvasGroup& group, float alpha, float duration);
Tween Color(engine::Material& material, const engine::Renderer& holder, glm::vec4 colour, float duration);
Tween Fade(engine::Material& material, const engine::Renderer& holder, float alpha, float duration);
Tween OrthoSize(engine::Camera& camera, float size, float duration);
Tween AnchorPos(engine::RectTransform& rect, glm::vec2 position, float duration);
Tween AnchorPosX(engine::RectTransform& rect, float x, float duration);
Tween SizeDelta(engine::RectTransform& rect, glm::vec2 size, float duration);
Tween VerticalScroll(engine::ScrollRect& view, float position, float duration);
Tween Volume(engine::AudioSource& source, float volume, float duration);

}  // namespace tween
