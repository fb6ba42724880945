// Home, back and next buttons, the next-button hint and the guide hand of the painting scene.
#include "app/scenes/PaintingSceneSequence.h"

#include "app/scenes/SceneAssets.h"
#include "engine/audio/AudioSource.h"
#include "engine/gfx/Animator.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/geometry/PathFollower.h"

namespace app {

namespace {
using Quillby::Sketchory::DaublyManager;
// Alpha the back and next buttons start with, about half opaque.
constexpr float kInactive = 0.49019608f;

// A round stand-in when the asset tree lacks the button's art.
TexturePtr Disc(engine::Color32 colour) {
    return Drawn(96, [colour](float u, float v) {
        const float r = std::hypot(u - 0.5f, v - 0.5f);
        // With a side of 1, the disc's radius is 0.46, about 44 of the 96 pixels. The rim is a
        // hard cut, with no blended pixels.
        return r < 0.46f ? colour : engine::Color32{0, 0, 0, 0};
    });
}

// Builds a 110 x 110 picture button. `at` runs from the holder's top left corner to the button's
// centre, so y is negative going down: {80, -80} covers x 25 to 135, and the next button at 210
// starts at 155, leaving a gap of 20.
engine::Object* MakeButton(engine::Engine& e, engine::Object& holder, const std::string& name, const std::string& art,
                           glm::vec2 at, std::function<void()> onClick) {
    engine::RectTransform* r = engine::CreateUiObject(e, name, &holder);
    r->SetAnchors({0, 1}, {0, 1});
    r->SetPivot({0.5f, 0.5f});
    r->SetAnchoredPosition(at);
    r->SetSizeDelta({110, 110});
    auto* image = r->GetObject().AddComponent<engine::Image>();
    TexturePtr t = PictureOr(art, [] { return Disc({250, 190, 60, 255}); });
    image->sprite = engine::Sprite::Create(t, {0, 0, float(t->Width()), float(t->Height())}, {0.5f, 0.5f}, 100.0f);
    image->preserveAspect = true;
    auto* button = r->GetObject().AddComponent<engine::Button>();
    button->onClick.Join(std::move(onClick));
    return &r->GetObject();
}

// The hint over the next button: a small bounce, and a state that stands still.
std::vector<std::shared_ptr<const engine::AnimatorState>> HintStates() {
    auto bounce = std::make_shared<engine::AnimatorState>();
    bounce->name = "HandNextAnimation";
    bounce->length = 1.2f;
    // Keys are time and value. Alpha is 0 at both ends, so a repeat shows no jump.
    bounce->tracks.push_back({"", engine::AnimatedProperty::ColorA, {{{0, 0}, {0.15f, 1}, {1.05f, 1}, {1.2f, 0}}}});
    // Two hops of 15 units per run. The low value, -70, equals the anchored y given to the hint in
    // BuildPaintingSequence; move the hint there and these keys must move too.
    bounce->tracks.push_back({"", engine::AnimatedProperty::PositionY, {{{0, -70}, {0.3f, -55}, {0.6f, -70}, {0.9f, -55}, {1.2f, -70}}}});
    auto still = std::make_shared<engine::AnimatorState>();
    still->name = "empty anim";
    still->length = 0.1f;
    // Holds alpha at 0, so the hint is invisible in this state.
    still->tracks.push_back({"", engine::AnimatedProperty::ColorA, {{{0, 0}}}});
    return {bounce, still};
}
}  // namespace

void BuildPaintingSequence(engine::Engine& e, DaublyManager& paint, engine::Object& ui) {
    // The button actions keep this raw pointer, so `paint` must outlive the buttons.
    DaublyManager* p = &paint;
    engine::RectTransform* top = engine::CreateUiObject(e, "TopButtons", &ui);
    // Stretched over the whole interface, so the buttons' top left anchors land on its corner.
    top->SetAnchors({0, 0}, {1, 1});
    top->SetSizeDelta({0, 0});
    engine::Object* home = MakeButton(e, top->GetObject(), "HomeButton", "UI/Buttons/Home", {80, -80}, [p] { p->LoadMainScene(); });
    engine::Object* back = MakeButton(e, top->GetObject(), "BackButton", "UI/Buttons/Back", {210, -80}, [p] { p->BackImage(); });
    engine::Object* next = MakeButton(e, top->GetObject(), "NextButton", "UI/Buttons/Next", {340, -80}, [p] { p->NextImageBtn(); });
    (void)home;
    back->GetComponent<engine::Image>()->color.a = kInactive;
    next->GetComponent<engine::Image>()->color.a = kInactive;
    // Despite their names, these fields receive the back and next buttons; the palette's Undo
    // button is a separate object.
    paint.UndoBtn = back;
    paint.RedoBtn = next;
    // A holder that is already set is kept.
    if (!paint.topBtnsHolder) paint.topBtnsHolder = &top->GetObject();

    engine::RectTransform* hint = engine::CreateUiObject(e, "HandIndicatorOnNext", &ui);
    hint->SetAnchors({0, 1}, {0, 1});
    hint->SetPivot({0.35f, 1.0f});
    // Shares x 340 with the next button's centre. With the pivot on the top edge, the hand hangs
    // from y -70 to -150 over a button covering -25 to -135.
    hint->SetAnchoredPosition({340, -70});
    hint->SetSizeDelta({64, 80});
    auto* hintImage = hint->GetObject().AddComponent<engine::Image>();
    TexturePtr handArt = PictureOr("UI/Hand", [] { return Disc({255, 220, 190, 255}); });
    hintImage->sprite = engine::Sprite::Create(handArt, {0, 0, float(handArt->Width()), float(handArt->Height())},
                                               {0.35f, 0.97f}, 100.0f);
    hintImage->preserveAspect = true;
    hintImage->color.a = 0;
    // The hint lies over the next button, so it must let presses through.
    hintImage->raycastTarget = false;
    hint->GetObject().AddComponent<engine::Animator>()->states = HintStates();
    paint.handIndicatorOnNext = &hint->GetObject();

    // The guide hand lives in the world, in front of the canvas; its fingertip is the pivot.
    engine::Object* guide = e.CreateObject("PathFollower");
    engine::Object* hand = e.CreateObject("Hand");
    hand->SetParent(guide, false);
    auto* sprite = hand->AddComponent<engine::SpriteRenderer>();
    // Same art and pivot as the hint, at 200 pixels per unit instead of 100.
    sprite->sprite = engine::Sprite::Create(handArt, {0, 0, float(handArt->Width()), float(handArt->Height())},
                                            {0.35f, 0.97f}, 200.0f);
    sprite->sortingOrder = 100;
    // Only the child is hidden; the parent carrying the follower and the prompt stays active.
    hand->SetActive(false);
    auto* prompt = guide->AddComponent<engine::AudioSource>();
    prompt->SetClip(Voice("HandPrompt"));
    auto* follower = guide->AddComponent<PathFollower>();
    follower->handHoldingVO = prompt;
    // Follower and manager point at each other, so both links are set here.
    follower->daublyManager = &paint;
    paint.pathFollower = follower;
}

}  // namespace app
