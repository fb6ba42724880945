// The animation scene's set-up, taps, walking and animations.
#include "game/animation/CharacterAnimator.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gfx/Renderers.h"
#include "engine/ui/EventSystem.h"
#include "engine/gfx/Screen.h"
#include "game/animation/PaintedThumbnail.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/skin/changeSpineTextures.h"
#include "skeleton/AnimationState.h"
#include "tween/Shortcuts.h"
#include "tween/TransformTweens.h"

namespace Quillby::Sketchory {
namespace {
constexpr glm::vec3 kStand{0.0f, -3.5f, 0.0f};
constexpr float kStep = 0.15f;
}  // namespace

void CharacterAnimator::Awake() { SetUp(); }

bool CharacterAnimator::IsReplayOnly() const {
    changeSpineTextures* rig = changeSpineTexture.Get();
    return rig && rig->isReplayAnimChar;
}

// The order matters: anims must be filled before the first Play and before the numeral copies,
// which index into it. The canvas stays hidden until the end, and setUp turns true last, so Update
// and CompletionRecord never run on a half-built scene.
void CharacterAnimator::SetUp() {
    if (canvas) canvas->SetActive(false);
    ServiceManager* services = ServiceManager::instance();
    SelectedCharacter* holder = services ? services->selectedCharacter.Get() : nullptr;
    changeSpineTextures* rig = holder ? holder->CurrentCharacter.Get() : nullptr;
    auto* anim = rig ? rig->GetObject().GetComponent<skeleton::SkeletonAnimation>() : nullptr;
    if (!rig || !anim || !anim->GetState()) {
        // Nothing to show (the character could not be made): back to the selection screen.
        engine::Log::Error("animation scene: no chosen character to show; going home");
        // setUp stays false on this exit, so Update ignores taps and OnEnable records no finish
        // while the routine leads home.
        if (canvas) canvas->SetActive(true);
        leaving = StartRoutine(ShowLoadingPanel());
        return;
    }
    character.Reset(&rig->GetObject());
    finishedCharacterIndex = rig->CharacterIndex;
    targetPos = kStand;
    changeSpineTexture.Reset(rig);
    skeletonAnimation.Reset(anim);
    holder->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    engine::Transform& t = character->GetTransform();
    t.SetPosition(kStand);
    t.SetLocalScale({1.0f, 1.0f, 1.0f});
    t.SetLocalEulerAngles({0.0f, 1.0f, 0.0f});

    if (engine::Camera* c = cam.Get()) {
        const engine::Color32 bg = rig->gameplayBackgroundColor;
        c->backgroundColor = {bg.r / 255.0f, bg.g / 255.0f, bg.b / 255.0f, bg.a / 255.0f};
    }
    if (IsReplayOnly() && animButtons) animButtons->SetActive(false);

    if (engine::Camera* c = cam.Get()) {
        // The camera and the rig swap sizes: with 10 configured and 5 in the rig, the camera
        // starts at 5 and the rig keeps 10. The zoom below ends at targetCamSizeAtEnd, not at the
        // swapped value.
        const float configured = c->orthographicSize;
        c->orthographicSize = rig->targetCamSize;
        rig->targetCamSize = configured;
        glm::vec3 from = rig->currentCamPosition;
        if (from.z == 0.0f) from.z = -10.0f;  // a hand-over never written still looks from the camera's depth
        c->GetTransform().SetPosition(from);
    }
    StartRoutine(UnloadPaintingScene());
    // Once the painting scene is gone this scene is the active one, not the overlay beside it.
    engine::SceneManager& scenes = GetEngine().Scenes();
    if (!scenes.GetSceneByName("Daubly Scene") && GetObject().GetScene()) scenes.SetActiveScene(GetObject().GetScene());
    // UnloadPaintingScene waits a second before it unloads, so the painting scene may still be
    // loaded at the check above; this listener then makes the switch. It captures this, so
    // OnDestroy has to remove it.
    unloadListener = scenes.sceneUnloaded.Join([this](engine::Scene& gone) {
        engine::SceneManager& s = GetEngine().Scenes();
        if (gone.Name() == "Daubly Scene" && GetObject().GetScene())
            s.SetActiveScene(GetObject().GetScene());
    });
    rig->AnimationSceneApply(int(rig->slotBodyParts.size()));

    if (engine::Camera* c = cam.Get()) {
        // The tween can outlast this component, so its callback holds a Ref and tests it instead
        // of using this.
        engine::Ref<CharacterAnimator> self(this);
        tween::OrthoSize(*c, rig->targetCamSizeAtEnd, 3.0f).OnComplete([self] {
            if (self) self->StartRoutine(self->CaptureThumbnail());
        });
        tween::Move(c->GetTransform(), {0.0f, 0.0f, -10.0f}, 3.0f);
    }
    anims.clear();
    // The pointers are borrowed from the animation's data, which must stay alive while anims is
    // used; their order there gives the indices Play takes.
    if (anim->Data())
        for (const auto& a : anim->Data()->animations) anims.push_back(a.get());
    if (!anims.empty()) Play(*anim, IsReplayOnly() ? CopyAnimationIndex() : 0, true);

    skeleton::AnimationState& state = *anim->GetState();
    eventListener = state.event.Join([](skeleton::TrackEntry&, const skeleton::Event& e) {
        engine::Log::Info(e.data ? e.data->name : std::string());
    });
    completeListener = state.complete.Join([this](skeleton::TrackEntry& entry) { OnComplete(entry); });

    // Runs before the layer and collider are set below, so the copies are cloned without them
    // unless the character already had its own.
    if (rig->isNumbered) numberingAnimationsController(rig->charNumber);

    // A tap on the character stops its walk: it is hit through a collider on its own layer.
    character->layer = 9;
    auto* collider = character->GetComponent<engine::MeshCollider>();
    if (!collider) collider = character->AddComponent<engine::MeshCollider>();
    collider->sharedMesh = anim->GetMesh();
    go_Mesh = anim->GetMesh();
    if (canvas) canvas->SetActive(true);
    setUp = true;
}

engine::Routine CharacterAnimator::CaptureThumbnail() {
    const auto& data = GetEngine().PersistentDataPath();
    if (!data.empty() && cam && character && go_Mesh && changeSpineTexture) {
        // One frame without the buttons, so the picture holds only the character.
        if (canvas) canvas->SetActive(false);
        co_await engine::EndOfFrame{};
        const ScreenBox box = ScreenBoxOf(*cam, character->GetTransform(), go_Mesh->bounds, engine::Screen::Width(),
                                          engine::Screen::Height());
        if (changeSpineTexture) SavePaintedThumbnail(box, data / changeSpineTexture->CharacterLocalPath / "thumbnail.png");
        if (canvas) canvas->SetActive(true);
    }
    if (hand && !IsReplayOnly()) hand->SetActive(true);
}

engine::Routine CharacterAnimator::UnloadPaintingScene() {
    co_await engine::WaitRealSeconds{1.0f};
    engine::SceneManager& scenes = GetEngine().Scenes();
    if (scenes.GetSceneByName("Daubly Scene")) scenes.UnloadSceneAsync("Daubly Scene");
}

// The character comes from the holder and isn't destroyed here, so what SetUp attached is taken
// off it: the listeners and the tap collider. A zero unloadListener means SetUp left early, before
// joining.
void CharacterAnimator::OnDestroy() {
    if (unloadListener) GetEngine().Scenes().sceneUnloaded.Leave(unloadListener);
    if (skeleton::SkeletonAnimation* anim = skeletonAnimation.Get(); anim && anim->GetState()) {
        anim->GetState()->event.Leave(eventListener);
        anim->GetState()->complete.Leave(completeListener);
    }
    if (engine::Object* c = character.Get())
        if (auto* collider = c->GetComponent<engine::MeshCollider>()) GetEngine().Destroy(collider);
}

// An index out of range is ignored and the current animation goes on, so callers may ask for index
// 1 even when only one animation exists.
void CharacterAnimator::Play(skeleton::SkeletonAnimation& animation, int index, bool loop) {
    if (index < 0 || size_t(index) >= anims.size() || !animation.GetState()) return;
    animation.GetState()->SetAnimation(0, *anims[size_t(index)], loop);
}

void CharacterAnimator::Update() {
    if (!setUp || !character) return;
    engine::Input& input = GetEngine().GetInput();
    engine::Transform& t = character->GetTransform();
    const glm::vec3 here = t.Position();
    // Touches on the buttons are for the buttons, not a walk target.
    const bool onInterface = engine::IsPointerOverInterface();
    if (input.PointerHeld() && !onInterface) {
        if (hand && hand->ActiveSelf()) {
            hand->SetActive(false);
            if (handBtn) handBtn->SetActive(true);
        }
        if (!IsReplayOnly() && cam) {
            const glm::vec2 touch = input.PointerPosition();
            if (auto h = engine::Physics::Raycast(cam->ScreenPointToRay(touch), 1e30f, PaintingLayer)) {
                hit = *h;
                targetPos.x = here.x;
                engine::Log::Info("reached");
            } else {
                targetPos = cam->ScreenToWorldPoint({touch.x, touch.y, 0.0f});
                const bool right = targetPos.x > here.x;
                const bool leftFaced = changeSpineTexture && changeSpineTexture->isLeftFaced;
                // The sign of the x scale mirrors the character. Art that faces left gets -1 when
                // going right (both true) and keeps 1 when going left.
                t.SetLocalScale({(right != leftFaced) ? 1.0f : -1.0f, 1.0f, 1.0f});
                IsMovingRight = right;
                auto current = skeletonAnimation && skeletonAnimation->GetState() ? skeletonAnimation->GetState()->GetCurrent(0) : nullptr;
                // This is reached on every frame of a held press, so the walk starts only when it
                // isn't playing yet; otherwise it would restart each frame and never advance.
                if (anims.size() > 1 && (!current || current->AnimationName() != anims[1]->name))
                    Play(*skeletonAnimation, 1, true);
            }
        }
    }
    if (input.PointerUp()) targetPos.x = t.Position().x;
    Step();
}

void CharacterAnimator::Step() {
    engine::Transform& t = character->GetTransform();
    const glm::vec3 p = t.Position();
    // Only x decides whether to move, in the direction last chosen, so reaching or passing the
    // target ends the walk even if y still differs.
    const bool ahead = IsMovingRight ? p.x < targetPos.x : p.x > targetPos.x;
    if (!ahead) return;
    // Limits how high the character climbs in view. With size 15 and the camera at y 0 the limit
    // is 10; an extent of 6 at height 5 gives 11, so the target becomes 4.8.
    if (cam && go_Mesh && cam->orthographicSize / 1.5f + cam->GetTransform().Position().y < go_Mesh->bounds.extents.y + p.y)
        targetPos.y = p.y - 0.2f;
    const glm::vec3 d = targetPos - p;
    const float squared = glm::dot(d, d);
    // Within one step it lands exactly on the target, which prevents overshoot and a division by
    // zero: 0.1 away gives 0.01, below 0.0225.
    glm::vec3 next = (squared == 0.0f || squared <= kStep * kStep) ? targetPos : p + d / std::sqrt(squared) * kStep;
    t.SetPosition({next.x, next.y, p.z});
}

void CharacterAnimator::OnComplete(skeleton::TrackEntry& entry) {
    if (entry.TrackIndex() != 0 || !character || !skeletonAnimation) return;
    engine::Log::Info("Animation Complete");
    if (IsReplayOnly()) {
        if (replayButton) replayButton->SetActive(true);
        return;
    }
    const float x = character->GetTransform().Position().x;
    // Walking right from x 2, a target at 3.5 keeps the walk, while one at 2.8 brings the rest
    // animation. Rest isn't looped, but its end leads back here, where the choice is made again.
    const bool far = IsMovingRight ? targetPos.x > x + 1.0f : targetPos.x < x - 1.0f;
    if (far) Play(*skeletonAnimation, 1, true);
    else Play(*skeletonAnimation, 0, false);
}

void CharacterAnimator::SwitchAnimation(int AnimNumber) {
    if (handBtn) handBtn->SetActive(false);
    if (!skeletonAnimation) return;
    // AnimNumber is ignored in this mode: the character and its copies all get the same index, so
    // they replay together.
    if (IsReplayOnly()) {
        const int index = CopyAnimationIndex();
        Play(*skeletonAnimation, index, false);
        for (size_t i = 0; i < 4; ++i)
            if (skeleton::SkeletonAnimation* copy = objAnimation[i].Get()) Play(*copy, index, false);
        return;
    }
    Play(*skeletonAnimation, AnimNumber, false);
}

}  // namespace Quillby::Sketchory
