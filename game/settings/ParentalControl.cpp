/*
 * Runs a caller's action only after a small addition is answered with one tap. OpenParentalControl
 * stores the action, writes the question and rewires the digit buttons; Enter then sends the tap
 * to Correct or Wrong. Both lock the buttons, animate the answer box and close the panel in the
 * tween's completion callback, and only Correct's callback runs the action. The stored action is
 * the shared state: every way of closing empties it, so it runs at most once.
 */
#include "game/settings/ParentalControl.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/flow/ServiceManager.h"
#include "game/services/Advertising.h"
#include "game/settings/Settings.h"
#include "tween/Tweening.h"

namespace Quillby::Sketchory {

void ParentalControl::Start() {
    // The first living gate keeps the role; a later one takes it only when the reference is empty
    // or its gate is gone.
    if (!Instance.Get()) Instance.Reset(this);
}

void ParentalControl::OnDestroy() {
    // Only the registered gate clears the reference, so destroying a spare one leaves the active
    // gate reachable.
    if (Instance.Get() == this) Instance.Reset();
}

engine::Object* ParentalControl::AnswerBox() const {
    engine::Text* answer = UserAnswer.Get();
    return answer ? answer->GetObject().Parent() : nullptr;
}

void ParentalControl::Ask(std::function<void()> action) {
    if (ParentalControl* gate = Current()) gate->OpenParentalControl(std::move(action));
    else engine::Log::Warning("no parental gate in the overlay: the action is not run");
}

bool ParentalControl::IsOpen() const {
    engine::Object* panel = Panel.Get();
    return panel && panel->ActiveSelf();
}

void ParentalControl::OpenParentalControl(std::function<void()> callBack) {
    CallBack = std::move(callBack);
    if (engine::Text* answer = UserAnswer.Get()) answer->text.clear();
    // An unfinished animation of the previous question must not close this one.
    if (engine::Object* box = AnswerBox()) {
        tween::KillTweensOf(&box->GetTransform());
        // A tween killed midway leaves the box scaled or tilted, so its resting pose is restored
        // before the new question shows.
        box->GetTransform().SetLocalScale({1, 1, 1});
        box->GetTransform().SetLocalEulerAngles({0, 0, 0});
    }
    engine::Random& rng = GetEngine().Rng();
    // The upper bound is exclusive, which keeps the largest sum at 4 + 5 = 9, a single digit that
    // one button can enter. For a = 3 and b = 4, expected becomes "7".
    const int a = rng.Range(2, 5), b = rng.Range(2, 6);
    if (engine::Text* q = Q1.Get()) q->text = std::to_string(a);
    if (engine::Text* q = Q2.Get()) q->text = std::to_string(b);
    // The sum of what the question shows: the texts are the truth the parent reads.
    CorrectAns = std::stoi(Q1 ? Q1->text : std::to_string(a)) + std::stoi(Q2 ? Q2->text : std::to_string(b));
    expected = std::to_string(CorrectAns);

    for (size_t j = 0; j < AnsOp.size(); ++j) {
        engine::Button* button = AnsOp[j].Get();
        if (!button) continue;
        // The old ids must be left before the list is reset below, or a tap would still fire the
        // previous question's listener as well. The size check covers the first question, when no
        // ids exist yet.
        if (j < listeners.size()) button->onClick.Leave(listeners[j]);
    }
    listeners.assign(AnsOp.size(), 0);
    for (size_t j = 0; j < AnsOp.size(); ++j)
        if (engine::Button* button = AnsOp[j].Get())
            listeners[j] = button->onClick.Join([this, digit = int(j)] { Enter(digit); });

    if (engine::Object* panel = Panel.Get()) panel->SetActive(true);
    // Correct and Wrong leave the buttons locked, so each new question has to unlock them.
    AnswerButtonStatus(true);
}

void ParentalControl::Enter(int digit) {
    const std::string text = std::to_string(digit);
    if (engine::Text* answer = UserAnswer.Get()) answer->text = text;
    if (text == expected) Correct();
    else Wrong();
}

void ParentalControl::Correct() {
    AnswerButtonStatus(false);
    engine::Object* box = AnswerBox();
    // Holds a Ref, not this, because the gate may be destroyed before the tween ends; in that case
    // nothing runs.
    auto finish = [gate = engine::Ref<ParentalControl>(this)] {
        ParentalControl* self = gate.Get();
        if (!self) return;
        // The action is moved out and the panel closed before the call. An action that asks a new
        // question can then store its own callback and open the panel without this ending undoing
        // either.
        std::function<void()> action = std::move(self->CallBack);
        self->CallBack = nullptr;
        if (engine::Object* panel = self->Panel.Get()) panel->SetActive(false);
        if (action) action();
    };
    if (!box) return finish();
    // Two yoyo loops of 0.2 s bring the box up to 1.2 and back to its starting scale, so the
    // action runs about 0.4 s after the tap.
    tween::Scale(box->GetTransform(), 1.2f, kAnswerAnimationSeconds).SetLoops(2, tween::LoopType::Yoyo).OnComplete(finish);
}

void ParentalControl::Wrong() {
    AnswerButtonStatus(false);
    CallBack = nullptr;  // a wrong answer never runs the action, however the panel closes later
    engine::Object* box = AnswerBox();
    auto finish = [gate = engine::Ref<ParentalControl>(this)] {
        if (ParentalControl* self = gate.Get())
            if (engine::Object* panel = self->Panel.Get()) panel->SetActive(false);
    };
    if (!box) return finish();
    // An even number of yoyo loops ends at the starting angle: four of 0.2 s tilt to 15 degrees
    // and back twice, about 0.8 s in all.
    tween::LocalRotate(box->GetTransform(), {0, 0, 15}, kAnswerAnimationSeconds)
        .SetLoops(4, tween::LoopType::Yoyo)
        .OnComplete(finish);
}

void ParentalControl::ClosePanel() {
    CallBack = nullptr;
    // Killed without completing, so closing during the right-answer animation does not trigger its
    // ending.
    if (engine::Object* box = AnswerBox()) tween::KillTweensOf(&box->GetTransform());
    if (engine::Object* panel = Panel.Get()) panel->SetActive(false);
}

void ParentalControl::AnswerButtonStatus(bool status) {
    for (auto& b : AnsOp)
        if (engine::Button* button = b.Get()) button->interactable = status;
}

void ParentalControl::OnDisable() {
    // Only the gate's own animations are completed: their endings (close, run the action
    // of a right answer) belong to the gate. Other tweens of the game are left running.
    if (engine::Object* box = AnswerBox()) tween::KillTweensOf(&box->GetTransform(), true);
    AnswerButtonStatus(true);
}

void ParentalControlBannerAdHandler::OnEnable() { hiding = StartRoutine(KeepHidden()); }

engine::Routine ParentalControlBannerAdHandler::KeepHidden() {
    Advertising::HideBanner();
    co_await engine::WaitSeconds{0.5f};
    Advertising::HideBanner();
    co_await engine::WaitSeconds{1.0f};
    Advertising::HideBanner();
    co_await engine::WaitSeconds{1.5f};
    Advertising::HideBanner();
}

void ParentalControlBannerAdHandler::OnDisable() {
    // Stopped first, since a pending HideBanner from the routine would otherwise undo the
    // ShowBanner below.
    hiding.Stop();
    ServiceManager* services = ServiceManager::instance();
    Quillby::Core::Settings* settings = services ? services->settings.Get() : nullptr;
    if (settings && settings->AnyPanelOpen()) Advertising::HideBanner();
    else Advertising::ShowBanner();
}

}  // namespace Quillby::Sketchory
