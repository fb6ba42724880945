// ParentalControl: the grown-ups' gate in front of every action that leaves the play
// area. A caller hands it an action; the gate asks "a + b" (a from 2 to 4, b from 2 to 5,
// so the answer is one digit from 4 to 9) and runs the action only after the right digit
// is tapped. One tap decides: right grows and shrinks the answer box, then closes and runs
// the action; wrong shakes it and closes without running anything. Each question replaces
// the digit buttons' listeners and the action, so nothing of an earlier question reaches
// a later one. Lives on an always-active object of the overlay; `Panel` is what shows.
// ParentalControlBannerAdHandler sits on the panel and keeps the banner away while it shows.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Quillby::Sketchory {

class ParentalControl : public engine::ComponentOf<ParentalControl> {
public:
    static inline engine::Ref<ParentalControl> Instance;  // the gate to use

    engine::Ref<engine::Object> Panel;
    engine::Ref<engine::Text> Q1, Q2;
    engine::Ref<engine::Text> UserAnswer;  // its parent is the answer box that moves
    std::vector<engine::Ref<engine::Button>> AnsOp;  // AnsOp[j] enters the digit j
    int CorrectAns = 0;
    std::function<void()> CallBack;

    static constexpr float kAnswerAnimationSeconds = 0.2f;  // each way: grow then shrink

    // A new question; `callBack` runs after the right answer (replacing any earlier action).
    void OpenParentalControl(std::function<void()> callBack);
    void ClosePanel();  // the close button: shut, nothing runs
    void Correct();
    void Wrong();
    void AnswerButtonStatus(bool status);
    bool IsOpen() const;

    // The live gate, or null (Instance when alive).
    static ParentalControl* Current() { return Instance.Get(); }
    // The live gate's question, then `action`; without a gate nothing runs (logged).
    static void Ask(std::function<void()> action);

protected:
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Enter(int digit);
    engine::Object* AnswerBox() const;
    std::vector<engine::ListenerId> listeners;  // one per digit button, of the current question
    std::string expected;
};

// Hides the banner at once and again at 0.5, 1.5 and 3 seconds while the gate shows (a
// banner may arrive late); on closing, shows it again unless the settings or rate-us
// panel is still open.
class ParentalControlBannerAdHandler : public engine::ComponentOf<ParentalControlBannerAdHandler> {
public:
    engine::RoutineHandle hiding;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine KeepHidden();
};

}  // namespace Quillby::Sketchory
