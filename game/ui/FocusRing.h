// Playing without a touch screen or a fine mouse: a large focus ring that the arrow keys,
// the D-pad (or a flick of the left stick) move over every element a tap could reach, and
// that Enter, Space or the A button taps; and, on a pointer area (the painting canvas), the
// large pointer of FocusPointer. A tap is a pointer press at the element's tap point,
// synthesised through Input: the event system then handles it exactly as a finger's.
//
//   ring mode:    arrows / D-pad move; Enter, Space or A tap (held: held, as a finger);
//                 on a pointer area the tap (or Tab, a shoulder button, Y, or pushing the
//                 left stick) takes the pointer into it
//   pointer mode: arrows / D-pad / left stick move the pointer; Space, Enter or A held paint;
//                 Tab, a shoulder button, Y, B or Escape go back to the ring
// The ring stays hidden until such a key or button is used, and hides again at a real
// touch or click. Which element is next follows engine::NextInDirection.
// Leans on engine/ui/FocusTargets, FocusPointer; the scene gives the ring and pointer pictures.
#pragma once
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/FocusTargets.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/FocusPointer.h"

namespace daubly {

class FocusRing : public engine::ComponentOf<FocusRing> {
public:
    enum class Mode { Ring, Pointer };

    engine::Ref<engine::RectTransform> ring;     // drawn around the focused element (on a root canvas of its own)
    engine::Ref<engine::RectTransform> pointer;  // the large pointer, centred on its position
    float margin = 30.0f;                        // canvas units between an element and the ring

    bool Shown() const { return shown; }
    Mode CurrentMode() const { return mode; }
    // The focused element's object (null for none or a pointer area) and rectangle on screen.
    engine::Object* Focused() const { return focusedObject.Get(); }
    std::optional<engine::Rect> FocusedRect() const;
    glm::vec2 PointerPosition() const { return cursor.position; }

protected:
    void Update() override;
    void LateUpdate() override;  // after tweens moved the interface: the ring follows

private:
    struct Candidate {
        engine::FocusTarget target;
        bool area = false;  // a FocusPointerArea rather than a tap target
    };
    std::vector<Candidate> Candidates() const;
    std::optional<size_t> Resolve(const std::vector<Candidate>& all);
    std::optional<glm::vec2> StepDirection(const engine::Input& in, float dt, bool stickNavigates);
    void EnterPointer(const engine::Rect& area);
    void Hide();

    std::vector<Candidate> cache;  // the last search's answer
    int sinceSearch = 0;
    bool shown = false;
    Mode mode = Mode::Ring;
    engine::Ref<engine::Object> focusedObject;
    engine::Rect focusedRect;
    glm::vec2 lastCentre{-1.0f};
    bool pressSent = false;   // a synthesised press is on its way into the next frame
    bool tapHeld = false;     // a synthesised tap is held down (until the confirm is let go)
    glm::vec2 tapAt{0.0f};
    glm::vec2 heldDirection{0.0f};
    float repeatIn = 0.0f;
    bool stickArmed = true;
    FocusPointer cursor;
    engine::Rect drawnRect;   // the ring's rectangle as shown: glides towards the focused one
    bool drawnValid = false;
    float clock = 0.0f;
};

}  // namespace daubly
