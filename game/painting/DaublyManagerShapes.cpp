// DaublyManager, shapes: the fade-in of a new canvas, the tool buttons' pop-in when the
// scene opens (which also fades the first canvas in and plays the start voices), and the
// two short waits. The order of body parts itself is in DaublyManagerSequence.cpp.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/painting/DaublyManager.h"
#include "game/skin/changeSpineTextures.h"
#include "game/ui/PlayAudio.h"
#include "tween/Tweening.h"

namespace Quillby::Sketchory {

// Brings a new canvas into view and runs the timed effects of the opening scene. The fade-in
// resets the canvas to transparent white, raises canvas and character together, and clears both
// direction flags at its end, even when there is no material to fade; until then NextImage refuses
// to start a forward step. StartButtonEffect and StartButtonEffectB share the button list, the
// first taking entries 0 to 5 and the second the rest.
engine::Routine DaublyManager::fadeInCurrentSprite() {
    engine::MeshRenderer* characterRenderer =
        character.Get() ? character.Get()->GetComponent<engine::MeshRenderer>() : nullptr;
    if (myRenderer) myRenderer->rendererEnabled = true;
    if (characterRenderer) characterRenderer->rendererEnabled = true;
    engine::Material* material = CanvasMaterial();
    if (material) material->SetColor({1, 1, 1, 0});
    fadeInAndFadeOutColor = {1, 1, 1, 0};
    // Alpha passes 1 on the 17th step, since 16 times 0.06 is only 0.96.
    while (material && material->Color().a < 1.0f) {
        fadeInAndFadeOutColor.a += 0.06f;
        material->SetColor(fadeInAndFadeOutColor);
        if (character.Get() && characterRenderer)
            for (auto& m : characterRenderer->SharedMaterials())
                if (m) m->SetColor(fadeInAndFadeOutColor);
        co_await engine::WaitSeconds{0.005f};
    }
    isGoingBack = false;
    isGoingForward = false;
}

// The two tweens follow each other: with a delay of 0.1 the button shrinks from 0.1 to 0.3 seconds
// and grows back until 0.5, when onDone runs. A null button drops onDone as well.
void DaublyManager::PopButton(engine::Object* button, float delay, std::function<void()> onDone) {
    if (!button) return;
    engine::Transform& t = button->GetTransform();
    tween::Scale(t, 0.8f, 0.2f).SetDelay(delay);
    tween::Tween back = tween::Scale(t, 1.0f, 0.2f).SetDelay(delay + 0.2f);
    if (onDone) back.OnComplete(std::move(onDone));
}

engine::Routine DaublyManager::StartButtonEffect() {
    co_await engine::WaitSeconds{1.6f};
    if (PlayAudio* voice = PlayAudio::OfMainCamera()) voice->PlayDaublyStartAudio();
    // The manager is passed as an argument, not captured: arguments are kept in the coroutine's
    // frame, while the captures of this temporary lambda would be gone by the first resume.
    StartRoutine([](DaublyManager* self) -> engine::Routine {
        co_await engine::WaitSeconds{3.5f};
        // The opening fade-in is the first part's; a child already past it is in a
        // transition that fades its own canvas in.
        if (self->ShapeIndex == 0 && !self->isGoingForward && !self->isGoingBack) self->StartRoutine(self->fadeInCurrentSprite());
        changeSpineTextures* rig = self->changeSpineTex.Get();
        if (rig && self->ShapeIndex >= 0 && self->ShapeIndex < int(rig->slotBodyParts.size()))
            if (auto clip = rig->slotBodyParts[size_t(self->ShapeIndex)].audio)
                if (PlayAudio* voice = PlayAudio::OfMainCamera()) voice->PlayCharAudio(clip);
    }(this));
    for (size_t i = 0; i < ButtonEffect.size() && i < 6; ++i) PopButton(ButtonEffect[i], 0.05f * float(i));
}

engine::Routine DaublyManager::StartButtonEffectB() {
    co_await engine::WaitSeconds{1.6f};
    for (size_t i = 6; i < ButtonEffect.size(); ++i) {
        std::function<void()> slide;
        // The slide hangs on the last button; with 10 buttons that is index 9, delayed by 0.15
        // seconds.
        if (i + 1 == ButtonEffect.size())
            slide = [this, life = Life()] {
                if (!*life) return;
                if (pencilMagicSubBtn) tween::LocalMoveX(pencilMagicSubBtn->GetTransform(), -61.0f, 0.35f);
                if (pencilMainBtn) tween::LocalMoveX(pencilMainBtn->GetTransform(), -19.0f, 0.35f);
                if (particleEffect) particleEffect->Play();
            };
        PopButton(ButtonEffect[i], 0.05f * float(i - 6), std::move(slide));
    }
}

engine::Routine DaublyManager::WaitWhile(std::function<void()> callback) {
    co_await engine::WaitSeconds{1.0f};
    if (callback) callback();
}

engine::Routine DaublyManager::WaitFor2Sec(std::function<void()> callback) {
    // The wait is a tenth of a second.
    co_await engine::WaitSeconds{0.1f};
    if (callback) callback();
}

}  // namespace Quillby::Sketchory
