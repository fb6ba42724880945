// CharacterAnimator: the animation scene's component. It dresses the chosen character
// with its paintings, takes the camera over from where the painting scene left it and
// zooms out, plays the character's animations (index 0 resting, 1 walking, the rest on
// buttons), walks the character to where the child taps, lays out copies of a numeral
// character, records the finish ("FinishedCharacter_" + index, "TotalCompleted") and
// leads on to the next character of the page or home.
// Files: CharacterAnimator.cpp (set-up, taps, walking, animations),
// CharacterAnimatorFlow.cpp (finish record, numerals, next character and home).
// Leans on the holder (SelectedCharacter), changeSpineTextures, the skeleton runtime and
// the tweening layer.
#pragma once
#include <array>
#include <locale>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/Physics.h"
#include "engine/ui/Button.h"
#include "skeleton/SkeletonAnimation.h"

namespace Quillby::Sketchory {

class changeSpineTextures;

class CharacterAnimator : public engine::ComponentOf<CharacterAnimator> {
public:
    // Fields in declaration order (scene-configured unless set at start).
    engine::Ref<engine::Object> character;
    engine::Ref<skeleton::SkeletonAnimation> skeletonAnimation;
    std::vector<const skeleton::Animation*> anims;
    glm::vec3 targetPos{0.0f, -3.5f, 0.0f};
    engine::Ref<engine::Object> canvas;
    engine::Ref<engine::Object> hand;
    engine::Ref<engine::Object> handBtn;
    std::shared_ptr<engine::Mesh> go_Mesh;
    engine::Ref<changeSpineTextures> changeSpineTexture;
    bool IsMovingRight = true;
    engine::Ref<engine::Object> animButtons;
    engine::Ref<engine::Object> replayButton;
    engine::Ref<engine::Camera> cam;
    engine::RaycastHit hit;
    uint32_t PaintingLayer = 1u << 9;
    std::array<engine::Ref<skeleton::SkeletonAnimation>, 9> objAnimation;  // obj2Animation ... obj10Animation
    std::array<engine::Ref<engine::Object>, 9> obj;                        // obj2 ... obj10
    engine::Ref<engine::Button> nextCharacterBtn;
    int finishedCharacterIndex = 0;
    int totalCharacter = 50;
    std::string percentCompleted;
    int characterCompleted = 0;

    void SwitchAnimation(int AnimNumber);
    void LoadNextChacter();
    void LoadMainScene();
    void numberingAnimationsController(int number);
    int currentDrawing() const;

    // The completion share as the culture writes it with two decimals ("0.02", "0,02").
    static std::string ShareText(int completed, int total, const std::locale& culture);
    // The copies' layout for a numeral: the character's local position first, then one
    // per copy; empty for numerals outside 2 to 10. `y` stands for "its current height".
    static std::vector<glm::vec3> NumeralLayout(int number, float characterY, float copyY);
    bool IsLeaving() const { return leaving.IsRunning(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetUp();
    void CompletionRecord();
    void OnComplete(skeleton::TrackEntry& entry);
    void Play(skeleton::SkeletonAnimation& animation, int index, bool loop);
    int CopyAnimationIndex() const { return anims.size() > 1 ? 1 : 0; }
    bool IsReplayOnly() const;
    void Step();
    engine::Routine LoadNewCharacter();
    engine::Routine ShowLoadingPanel();
    engine::Routine UnloadPaintingScene();
    engine::Routine CaptureThumbnail();  // the painted thumbnail, once the zoom-out is over

    bool setUp = false;
    engine::ListenerId eventListener = 0, completeListener = 0, unloadListener = 0;
    engine::RoutineHandle leaving;
};

}  // namespace Quillby::Sketchory
