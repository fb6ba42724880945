// DaublyManager, sequence: the body parts coloured one after another. The automatic
// advance once a part is done, the back and next buttons, the forward transition (fade
// out, the finished part's animation with the camera pulled back, the next canvas
// prepared), the back transition, the finale that hands over to the animation scene, and
// the home button.
//
// Transitions are exclusive: back and next do nothing while one runs (also when pressed
// twice in one frame). The forward transition plays the animation of the body part just
// finished, the one the child was colouring when it started.
#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Image.h"
#include "game/flow/Constants.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/geometry/PathFollower.h"
#include "game/painting/DaublyManager.h"
#include "game/services/Advertising.h"
#include "game/services/Analytics.h"
#include "game/services/EventVocabulary.h"
#include "game/skin/changeSpineTextures.h"
#include "game/ui/AnimateToolsBackground.h"
#include "tween/Tweening.h"

namespace Quillby::Sketchory {

namespace {
// Alpha for a back or next button that has nowhere to go: dimmed to about half, still visible.
constexpr float kInactive = 0.49019608f;  // 125 / 255
// Shared by the finale and the between-parts animation, which differ in camera size: 5 for the
// finale, 6.5 between parts.
const glm::vec3 kCharacterView{2.5f, 0.0f, -10.0f};

void PlayHint(engine::Object* hand, const std::string& state) {
    if (!hand) return;
    if (auto* a = hand->GetComponent<engine::Animator>()) a->Play(state);
}

// Null while no service manager exists or no character is held, so callers check the result.
SelectedCharacter* Holder() {
    ServiceManager* s = ServiceManager::instance();
    return s ? s->selectedCharacter.Get() : nullptr;
}
}  // namespace

// The held character's own count wins over the number of loaded images. The finale tests compare
// against this value, while PrepareCanvas bounds its index by images.size().
int DaublyManager::NumberOfBodyParts() const {
    SelectedCharacter* holder = Holder();
    return holder ? holder->NumberOfImages : int(images.size());
}

// Changes the look only. A dimmed button can still be pressed, so the handlers have to decide for
// themselves whether there is anything to do.
void DaublyManager::SetButtonAlpha(engine::Object* button, float alpha) {
    if (!button) return;
    if (auto* image = button->GetComponent<engine::Image>()) image->color.a = alpha;
}

// The advance to a part not necessarily reached before: unlike NextImageBtn it reports the step
// and can raise maxShapeIndex. isGoingForward blocks a second call until LoadGame clears it, once
// the next canvas takes its pixels.
void DaublyManager::NextImage() {
    if (isGoingForward) return;
    isGoingBack = false;
    isGoingForward = true;
    nextPicRemainingTime = 0;
    PlayHint(handIndicatorOnNext, "empty anim");
    // Must be taken before the increment: the fade routine looks up the animation by finishedPart
    // but treats ShapeIndex as the part to come.
    finishedPart = ShapeIndex;
    ++ShapeIndex;
    // Sent after the increment, so steps count from 1: finishing part 0 reports step 1.
    EventForStepCompleted(ShapeIndex);
    // Only a new furthest part raises the maximum. Going back and advancing again leaves it alone,
    // and NextImageBtn relies on it to know which part is the newest.
    if (ShapeIndex > maxShapeIndex) {
        maxShapeIndex = ShapeIndex;
        if (changeSpineTextures* rig = changeSpineTex.Get()) rig->maxShapeIndex = ShapeIndex;
    }
    StartRoutine(fadeSpriteAndSetTargetToNext());
}

// Walks forward again through parts already visited, so it moves only after a back step. With
// maxShapeIndex 3, a press on part 1 goes to 2 and keeps isBackButtonUsed; a press on part 2 goes
// to 3, clears it and dims RedoBtn, as nothing newer is left.
void DaublyManager::NextImageBtn() {
    if (InTransition()) return;
    PlayHint(handIndicatorOnNext, "empty anim");
    const auto forward = [this](int to) {
        isGoingForward = true;
        isGoingBack = false;
        nextPicRemainingTime = 0;
        // Drops a pending automatic advance, which would otherwise skip on from the part being
        // opened.
        LoadNextImage = false;
        finishedPart = ShapeIndex;
        ShapeIndex = to;
        // Every body part up to the newest was painted in this visit: its pixels come back.
        restoreSavedPixels = true;
        StartRoutine(fadeSpriteAndSetTargetToNext());
    };
    // The flag is cleared here, long before the new canvas loads. LoadGame restores a drawing when
    // either isBackButtonUsed or restoreSavedPixels is set, so the newest part gets its pixels
    // back only through the one-shot restoreSavedPixels set in the lambda.
    if (ShapeIndex + 1 == maxShapeIndex) {
        if (isBackButtonUsed) forward(maxShapeIndex);
        isBackButtonUsed = false;
        SetButtonAlpha(RedoBtn, kInactive);
    } else if (isBackButtonUsed) {
        forward(ShapeIndex + 1);
    }
}

void DaublyManager::BackImage() {
    // A transition already running owns the canvas; a second one would fade a canvas that
    // is being rebuilt.
    if (InTransition()) return;
    // On the first part there is nothing to go back to: the index stays 0 and no transition
    // starts.
    if (ShapeIndex - 1 < 0) {
        ShapeIndex = 0;
        return;
    }
    // Lowered before the routine starts, because the routine and PrepareCanvas read ShapeIndex as
    // the part to show.
    --ShapeIndex;
    StartRoutine(fadeSpriteAndSetTargetToBack());
}

// Glides both cameras to the view in one second, then calls onArrival. Without a current camera
// onArrival runs at once, inside this call, so it must not count on a later frame.
void DaublyManager::MoveCameraTo(glm::vec3 position, float size, std::function<void()> onArrival) {
    // Set before the move begins: saves record these targets, and a region fill compares the
    // camera with them to tell whether it is at rest.
    targetCamPosition = position;
    targetCamSize = size;
    if (!CurrentCam) {
        if (onArrival) onArrival();
        return;
    }
    engine::Camera* cam = CurrentCam;
    tween::Move(cam->GetTransform(), position, 1.0f);
    if (RefCam) tween::Move(RefCam->GetTransform(), position, 1.0f);
    // The size tween lasts as long as the position tweens, so its completion stands for the
    // arrival of the whole move. The life flag is tested first because the manager may be gone by
    // then.
    tween::To([cam] { return cam->orthographicSize; }, [cam](float s) { cam->orthographicSize = s; }, size, 1.0f)
        .SetTarget(*cam)
        .OnComplete([life = Life(), onArrival = std::move(onArrival)] {
            if (*life && onArrival) onArrival();
        });
}

// Fades the canvas out, then takes one of three ways: the finale after the last part, the finished
// part's animation, or straight on to the next canvas when there is nothing to play. After an
// animation, HandleComplete carries the sequence on.
engine::Routine DaublyManager::fadeSpriteAndSetTargetToNext() {
    isGoingBack = false;
    if (pathFollower) {
        pathFollower->stopHandHolding = true;
        pathFollower->StopHandHolding();
    }
    changeSpineTextures* rig = changeSpineTex.Get();
    if (rig) rig->Apply(ShapeIndex, true);
    // Lowers alpha by 0.06 per wait. From 1.0 that takes 17 steps: 16 leave 0.04, and the last is
    // clamped to exactly 0, which ends the loop. Without a material the fade is skipped.
    for (engine::Material* m = CanvasMaterial(); m && m->Color().a > 0.0f;) {
        m->SetColor({m->Color().r, m->Color().g, m->Color().b, std::max(0.0f, m->Color().a - 0.06f)});
        co_await engine::WaitSeconds{0.01f};
    }
    if (myRenderer) myRenderer->rendererEnabled = false;
    // Null without a skeleton or a character; both ways below then carry on without an animation.
    skeleton::AnimationState* state = skeletonAnimation && character.Get() ? skeletonAnimation->GetState() : nullptr;
    // ShapeIndex has already moved on. With 5 parts, finishing part 4 makes it 5, and 6 > 5 starts
    // the finale; finishing part 3 makes it 4, and 5 > 5 does not.
    if (ShapeIndex + 1 > NumberOfBodyParts()) {
        // The finale's animation loops, and the first completed pass reaches Finish through
        // HandleComplete.
        MoveCameraTo(kCharacterView, 5.0f, [this, state] {
            if (state && !anims.empty()) state->SetAnimation(0, *anims[0], true);
            changeSpineTextures* r = changeSpineTex.Get();
            if (SelectedCharacter* holder = Holder(); holder && r && r->AppreciationAudio)
                holder->PlayCharAudio(r->AppreciationAudio, false, 0.4f);
            // Without an animation there is no loop to wait for.
            if (!state || anims.empty()) Finish();
        });
        co_return;
    }
    // Stays -1 when the rig or the entry for the finished part is absent, which leads to the way
    // without an animation.
    int animIndex = -1;
    if (rig && finishedPart >= 0 && finishedPart < int(rig->slotBodyParts.size()))
        animIndex = rig->slotBodyParts[size_t(finishedPart)].animIndex;
    if (animIndex < 0 || animIndex >= int(anims.size()) || !state) {
        WhenAnimationIsCompleted();
        co_return;
    }
    // Played once, not looped, so that its completion moves on to the next canvas a single time.
    MoveCameraTo(kCharacterView, 6.5f, [this, state, animIndex] { state->SetAnimation(0, *anims[size_t(animIndex)], false); });
}

// Going back plays no animation and leaves the camera to the canvas set-up: once the old canvas
// has faded, the earlier part is prepared directly.
engine::Routine DaublyManager::fadeSpriteAndSetTargetToBack() {
    isGoingBack = true;
    if (pathFollower) {
        pathFollower->stopHandHolding = true;
        pathFollower->StopHandHolding();
    }
    for (engine::Material* m = CanvasMaterial(); m && m->Color().a > 0.0f;) {
        m->SetColor({m->Color().r, m->Color().g, m->Color().b, std::max(0.0f, m->Color().a - 0.06f)});
        co_await engine::WaitSeconds{0.01f};
    }
    // Has to be set before PrepareCanvas, since LoadGame reads it to bring back the saved drawing
    // instead of a cleared canvas.
    isBackButtonUsed = true;
    SetButtonAlpha(RedoBtn, 1.0f);
    nextPicRemainingTime = 0;
    // The part just left may already have been judged done; a flag left standing would advance the
    // part now reopened.
    LoadNextImage = false;
    SetButtonAlpha(UndoBtn, ShapeIndex <= 0 ? kInactive : 1.0f);
    PrepareCanvas();
    if (pathFollower) {
        pathFollower->stopHandHolding = false;
        pathFollower->StartHandHolding();
    }
}

// Every completed animation ends up here. Past the last part it closes the drawing, unless the
// animation scene is already active; otherwise it leads to the next canvas.
void DaublyManager::HandleComplete(skeleton::TrackEntry&) {
    const engine::Scene* active = GetEngine().Scenes().ActiveScene();
    if (ShapeIndex + 1 > NumberOfBodyParts() && !(active && active->Name() == "CharacterAnimation")) Finish();
    else WhenAnimationIsCompleted();
}

// Points the manager at the part in ShapeIndex: reference picture, save file and position on the
// character. An index outside the images, or an empty image, returns before anything changes, so
// no new canvas is requested.
void DaublyManager::PrepareCanvas() {
    if (ShapeIndex < 0 || ShapeIndex >= int(images.size()) || !images[size_t(ShapeIndex)]) return;
    const TexturePtr& part = images[size_t(ShapeIndex)];
    if (referenceArea)
        if (auto* image = referenceArea->GetObject().GetComponent<engine::Image>()) {
            image->sprite = engine::Sprite::Create(part, {0, 0, float(part->Width()), float(part->Height())}, {0, 0}, 100.0f);
            image->SetNativeSize();
        }
    // A part named "arm" is saved as "arm.dat" in DrawingPath, and SaveGame derives "arm.png" from
    // it. LoadGame reads the same path, so it must be set before the canvas is loaded.
    if (!DrawingPath.empty() && engine::Files::IsSafeName(part->name))
        SavePath = (std::filesystem::path(DrawingPath) / (part->name + ".dat")).string();
    // CalculatePathOfShape places the outline at this position, so it has to belong to the new
    // part before that runs.
    if (changeSpineTextures* rig = changeSpineTex.Get()) currentAttachmentPos = rig->GetAttachmentOfSlot(ShapeIndex);
    SetNextCanvas = true;
    PrepareCanvasAhead();
}

// Keeps the guide hand stopped through the pause, and restarts it only after PrepareCanvas has
// switched to the new part, so it does not trace the old one.
void DaublyManager::WhenAnimationIsCompleted() {
    engine::Log::Info("OnAnimationCompleted1");
    if (pathFollower) {
        pathFollower->stopHandHolding = true;
        pathFollower->StopHandHolding();
    }
    StartRoutine(WaitFor2Sec([this] {
        PrepareCanvas();
        if (skeletonAnimation && character.Get() && skeletonAnimation->GetState()) skeletonAnimation->GetState()->ClearTracks();
        SetButtonAlpha(UndoBtn, ShapeIndex <= 0 ? kInactive : 1.0f);
        if (animatedTools) animatedTools->Animate();
        if (pathFollower) {
            pathFollower->stopHandHolding = false;
            pathFollower->StartHandHolding();
        }
    }));
}

// Can be reached from the camera's arrival or from each pass of the looping finale. The finished
// flag lets only the first call through, and leaving the complete event keeps later passes from
// calling back.
void DaublyManager::Finish() {
    if (finished) return;
    finished = true;
    if (skeletonAnimation && character.Get() && skeletonAnimation->GetState()) {
        skeletonAnimation->GetState()->complete.Leave(completeListener);
        completeListener = 0;
    }
    changeSpineTextures* rig = changeSpineTex.Get();
    // Copies the camera's actual state, not the targets, onto the rig.
    if (rig && CurrentCam) {
        rig->targetCamSize = CurrentCam->orthographicSize;
        rig->currentCamPosition = CurrentCam->GetTransform().Position();
    }
    Constants::isDrawingCompleted = true;
    if (rig) EventforCompletedCharacter(rig->CharacterIndexInCategroy, rig->CategroyName);

    // Yields at most the first n children, fewer if the holder has fewer, and none for a null
    // holder.
    const auto children = [](engine::Object* holder, size_t n) {
        std::vector<engine::Object*> out;
        for (size_t i = 0; holder && i < n && i < holder->Children().size(); ++i) out.push_back(holder->Child(i));
        return out;
    };
    for (engine::Object* c : children(topBtnsHolder, 3))
        tween::LocalMoveY(c->GetTransform(), c->GetTransform().LocalPosition().y + 100.0f, 2.0f);
    const auto grid = children(toolsGridHolder, 2);
    for (size_t i = 0; i < grid.size(); ++i) {
        tween::Tween t = tween::LocalMoveX(grid[i]->GetTransform(), grid[i]->GetTransform().LocalPosition().x + 300.0f, 2.0f);
        // Only the second grid item carries the scene switch, so it happens once, when the tools
        // have slid out. With fewer than two items the delayed call below takes its place; the two
        // conditions exclude each other.
        if (i == 1) t.OnComplete([this, life = Life()] { if (*life) SwitchToAnimationScene(); });
    }
    // A scene without the tool grid still leaves after the same two seconds.
    if (grid.size() < 2) tween::DelayedCall(2.0f, [this, life = Life()] { if (*life) SwitchToAnimationScene(); });
}

void DaublyManager::SwitchToAnimationScene() {
    engine::Log::Info("switch the scene");
    if (canvas) canvas->SetActive(false);
    engine::SceneManager& scenes = GetEngine().Scenes();
    // Checked before anything is unloaded, so a build without the scene quits instead of being
    // left with an empty screen.
    if (!scenes.IsRegistered("CharacterAnimation")) {
        engine::Log::Info("the character is finished; no animation scene in this build, the run ends");
        GetEngine().Quit();
        return;
    }
    scenes.UnloadSceneAsync("Daubly Scene");
    scenes.LoadSceneAsync("CharacterAnimation", engine::LoadSceneMode::Additive);
}

// Leaves for the selection screen whether or not the drawing is done; the event's value tells
// which, "True" only once isDrawingCompleted is set, as Finish does.
void DaublyManager::LoadMainScene() {
    StartRoutine(ShowLoadingPanel());
    Constants::crossPromoTime = true;
    Analytics::LogEvent(std::string(NameOf(EventName::drawing_completed)),
                        {{std::string(NameOf(EventKeys::drawing_complete)), std::string(Constants::isDrawingCompleted ? "True" : "False")}});
}

// The scene change comes at least 1.2 seconds after the press: 0.5 before the interstitial is
// requested and 0.7 after it.
engine::Routine DaublyManager::ShowLoadingPanel() {
    if (ServiceManager* services = ServiceManager::instance()) services->OpenLoadingPanel();
    co_await engine::WaitSeconds{0.5f};
    // Looked up again rather than kept from above, since the manager may have gone during the
    // wait.
    if (ServiceManager* services = ServiceManager::instance()) {
        services->placement = Placement::drawing_exit;
        services->drawingData.charactersData.clear();
    }
    Advertising::ShowInterstitial();
    co_await engine::WaitSeconds{0.7f};
    engine::SceneManager& scenes = GetEngine().Scenes();
    if (!scenes.IsRegistered("Selection Scene")) {
        engine::Log::Info("home: no selection screen in this build, the run ends");
        GetEngine().Quit();
        co_return;
    }
    scenes.LoadSceneAsync("Selection Scene");
    // Requested second because it is added beside the selection scene, and skipped where it is not
    // registered.
    if (scenes.IsRegistered("Quillby")) scenes.LoadSceneAsync("Quillby", engine::LoadSceneMode::Additive);
}

// Without a rig the step is still reported, with an empty drawing name.
void DaublyManager::EventForStepCompleted(int stepNum) {
    const changeSpineTextures* rig = changeSpineTex.Get();
    Analytics::LogEvent(std::string(NameOf(EventName::Step_completed)),
                        {{std::string(NameOf(EventKeys::drawing_name)), rig ? rig->CharacterIndexInCategroy : std::string()},
                         {std::string(NameOf(EventKeys::step_number)), stepNum}});
}

// Shares its event name with the one LoadMainScene sends; the two differ only in their parameters,
// here the drawing and its category.
void DaublyManager::EventforCompletedCharacter(const std::string& charName, const std::string& categroyName) {
    Analytics::LogEvent(std::string(NameOf(EventName::drawing_completed)),
                        {{std::string(NameOf(EventKeys::drawing_name)), charName},
                         {std::string(NameOf(EventKeys::category_name)), categroyName}});
}

}  // namespace Quillby::Sketchory
