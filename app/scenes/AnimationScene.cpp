// The animation scene's contents.
#include "app/scenes/AnimationScene.h"

#include <string>

#include "app/scenes/FocusRingSetup.h"
#include "app/scenes/KeepsakeWidgets.h"
#include "app/scenes/SceneAssets.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/animation/CharacterAnimator.h"
#include "game/flow/ScreenFit.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/skin/changeSpineTextures.h"

namespace app {
namespace {
using Quillby::Sketchory::CharacterAnimator;
// Four buttons 150 wide at steps of 180 span 690 units, which fits the row's width of 800.
constexpr int kMostAnimationButtons = 4;

// Both anchors are the same point, so the size delta is the picture's whole size and `at` is its
// offset from that point. Art that fails to load leaves the image without a sprite, but the object
// is still made.
engine::RectTransform* Picture(engine::Engine& e, const std::string& name, engine::Object* parent, const char* art,
                               glm::vec2 anchor, glm::vec2 at, float size) {
    engine::RectTransform* r = engine::CreateUiObject(e, name, parent);
    r->SetAnchors(anchor, anchor);
    r->SetSizeDelta({size, size});
    r->SetAnchoredPosition(at);
    auto* image = r->GetObject().AddComponent<engine::Image>();
    if (auto t = LoadPicture(art)) image->sprite = engine::Sprite::FromTexture(t);
    image->preserveAspect = true;
    return r;
}

engine::Button* PictureButton(engine::Engine& e, const std::string& name, engine::Object* parent, const char* art,
                              glm::vec2 anchor, glm::vec2 at, float size) {
    return Picture(e, name, parent, art, anchor, at, size)->GetObject().AddComponent<engine::Button>();
}

// How many animations the chosen character has (the buttons are made for them).
size_t AnimationCount() {
    // Any link of this chain may be absent, for instance when no character has been chosen. The
    // count is then 0 and the scene is built without animation buttons.
    auto* services = Quillby::Sketchory::ServiceManager::instance();
    auto* holder = services ? services->selectedCharacter.Get() : nullptr;
    auto* rig = holder ? holder->CurrentCharacter.Get() : nullptr;
    auto* anim = rig ? rig->GetObject().GetComponent<skeleton::SkeletonAnimation>() : nullptr;
    return anim && anim->Data() ? anim->Data()->animations.size() : 0;
}

void BuildAnimationScene(engine::Engine& e) {
    engine::Object* camObject = e.CreateObject("Main Camera");
    camObject->tag = "MainCamera";
    camObject->GetTransform().SetPosition({0, 0, -10});
    auto* camera = camObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 5;  // the configured size; the hand-over starts from the painting's

    engine::Object* ui = e.CreateObject("AnimationCanvas");
    ui->AddComponent<engine::Canvas>();
    ui->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1.0f;
    ui->AddComponent<MatchWidth>();
    engine::RectTransform* safe = engine::CreateUiObject(e, "SafeArea", ui);
    safe->SetAnchors({0, 0}, {1, 1});
    safe->SetSizeDelta({0, 0});
    safe->GetObject().AddComponent<PinToSafeArea>();
    engine::Object* area = &safe->GetObject();
    // The keyboard's or a controller's pointer walks the character as a held finger does,
    // between the home and next buttons and above the animation buttons.
    AddPointerArea(e, area, {200, 230}, {-260, -150});

    engine::Object* animatorObject = e.CreateObject("CharacterAnimator");
    // Kept inactive until the end of the build, because the animator's fields refer to objects
    // that are only made further down.
    animatorObject->SetActive(false);
    auto* animator = animatorObject->AddComponent<CharacterAnimator>();
    // The click handlers hold this reference, not the bare pointer, and test it first, so a click
    // after the animator is gone does nothing.
    engine::Ref<CharacterAnimator> self(animator);

    engine::Button* home = PictureButton(e, "HomeButton", area, "UI/Buttons/Home", {0, 1}, {110, -110}, 150);
    home->onClick.Join([self] { if (self) self->LoadMainScene(); });
    // The next button bobs between its place and 35 units to the left of it.
    engine::RectTransform* nextPlace = engine::CreateUiObject(e, "NextCharacterPlace", area);
    // The place stays fixed at the right edge and the button is its child, centred on it, so the
    // bobbing can be an offset from zero.
    nextPlace->SetAnchors({1, 0.5f}, {1, 0.5f});
    nextPlace->SetSizeDelta({190, 190});
    nextPlace->SetAnchoredPosition({-130, 0});
    engine::Button* next =
        PictureButton(e, "NextCharacterButton", &nextPlace->GetObject(), "UI/Buttons/NextCharacter", {0.5f, 0.5f}, {0, 0}, 190);
    next->onClick.Join([self] { if (self) self->LoadNextChacter(); });

    engine::RectTransform* buttons = engine::CreateUiObject(e, "AnimationButtons", area);
    buttons->SetAnchors({0.5f, 0}, {0.5f, 0});
    buttons->SetSizeDelta({800, 160});
    buttons->SetAnchoredPosition({0, 110});
    const size_t count = AnimationCount();
    size_t made = 0;
    // Animations 0 and 1 get no star button. With two or fewer the loop never runs, so the
    // unsigned `count - 2` inside it cannot wrap round.
    for (size_t index = 2; index < count && made < kMostAnimationButtons; ++index, ++made) {
        // Centres the row however many buttons there are: 5 animations make 3 buttons at -180, 0
        // and 180, and 4 make 2 at -90 and 90.
        const float x = (float(made) - float(std::min(count - 2, size_t(kMostAnimationButtons)) - 1) / 2.0f) * 180.0f;
        engine::Button* b = PictureButton(e, "AnimButton" + std::to_string(index), &buttons->GetObject(), "UI/Stars/On",
                                          {0.5f, 0.5f}, {x, 0}, 150);
        // Copied into the handler by value, so each button keeps its own animation index after the
        // loop has moved on.
        const int number = int(index);
        b->onClick.Join([self, number] { if (self) self->SwitchAnimation(number); });
    }
    engine::Button* replay = PictureButton(e, "ReplayButton", area, "UI/Buttons/Replay", {0.5f, 0}, {0, 110}, 170);
    replay->onClick.Join([self] { if (self) self->SwitchAnimation(0); });
    // Starts hidden, as it has the same anchor and offset as the row of star buttons and would
    // cover its middle.
    replay->GetObject().SetActive(false);
    engine::RectTransform* hand = Picture(e, "Hand", area, "UI/Hand", {0.5f, 0.5f}, {260, -180}, 160);
    // The hint is only to be looked at: as a raycast target it would catch touches meant for what
    // lies under it.
    hand->GetObject().GetComponent<engine::Image>()->raycastTarget = false;
    hand->GetObject().SetActive(false);
    engine::RectTransform* handBtn = Picture(e, "HandOnButtons", area, "UI/Hand", {0.5f, 0}, {90, 60}, 130);
    handBtn->GetObject().GetComponent<engine::Image>()->raycastTarget = false;
    handBtn->GetObject().SetActive(false);
    AddAnimationKeepsakeButton(e, area);

    animator->cam.Reset(camera);
    animator->canvas.Reset(ui);
    animator->hand.Reset(&hand->GetObject());
    // Without star buttons there is nothing for this hand to point at, so the animator gets null
    // and must cope with that.
    animator->handBtn.Reset(made > 0 ? &handBtn->GetObject() : nullptr);
    animator->animButtons.Reset(&buttons->GetObject());
    animator->replayButton.Reset(&replay->GetObject());
    animator->nextCharacterBtn.Reset(next);
    // Comes last, once every reference above is set, so the animator never becomes active with
    // half its fields filled.
    animatorObject->SetActive(true);
}
}  // namespace

// Only the builder is handed over here. The buttons depend on the character chosen by the time it
// runs, since AnimationCount is asked during the build.
void RegisterAnimationScene(engine::Engine& engine, GameContext&) {
    engine.Scenes().Register("CharacterAnimation", 3, [](engine::Engine& e, engine::Scene&) { BuildAnimationScene(e); });
}

}  // namespace app
