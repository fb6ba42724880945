// The parental gate's panel: "a + b = ?" with the ten digit buttons in order, 0 to 9.
#include "app/scenes/OverlayScene.h"
#include "app/scenes/OverlayWidgets.h"
#include "engine/core/Object.h"
#include "game/settings/ParentalControl.h"

namespace app {

// Needs just the canvas from `parts`. The overlay calls it after the other panel builders, so the
// gate draws over the settings, rate-us and privacy panels that may ask for it.
void BuildOverlayGate(engine::Engine& e, OverlayParts& parts) {
    using namespace overlay;
    // The component sits on this holder and not on the panel it opens and closes. The holder stays
    // active while the panel is hidden, so the gate itself is never switched off by closing it.
    engine::RectTransform* holder = Fill(e, "ParentalControl", parts.canvas);
    auto* gate = holder->GetObject().AddComponent<Quillby::Sketchory::ParentalControl>();

    engine::RectTransform* panel = Fill(e, "ParentalPanel", &holder->GetObject());
    panel->GetObject().AddComponent<engine::Image>()->color = {0.1f, 0.12f, 0.2f, 0.6f};  // shades and blocks the game
    panel->GetObject().AddComponent<Quillby::Sketchory::ParentalControlBannerAdHandler>();
    gate->Panel = &panel->GetObject();

    engine::RectTransform* box = Box(e, "ParentalBox", &panel->GetObject(), {0.5f, 0.5f}, {0, 0}, {900, 760});
    Picture(&box->GetObject(), "UI/ParentalGate/Panel", {0.93f, 0.95f, 0.99f, 1});

    engine::RectTransform* title = Box(e, "ParentalTitle", &box->GetObject(), {0.5f, 1}, {0, -120}, {800, 70});
    Label(e, &title->GetObject(), "ParentalTitle Text", "parental.title", 50, kInk);

    // The question row: Q1 + Q2 = [answer].
    auto number = [&](const char* name, float x, const std::string& literal) {
        // An empty key together with a literal makes a label that doesn't come from the string
        // tables: digits and signs are the same in every language. The boxes are 110 wide and
        // their x values step by 110 (-250, -140, -30, 80), so the four stand edge to edge.
        engine::RectTransform* r = Box(e, name, &box->GetObject(), {0.5f, 1}, {x, -215}, {110, 110});
        return Label(e, &r->GetObject(), std::string(name) + " Text", "", 80, kInk, engine::TextAnchor::MiddleCenter, literal);
    };
    gate->Q1 = number("Q1", -250, "2");
    number("Plus", -140, "+");
    gate->Q2 = number("Q2", -30, "2");
    number("Equals", 80, "=");
    // Pivot in the middle: the box grows and shakes about its centre.
    engine::RectTransform* answerBox = Box(e, "AnswerBox", &box->GetObject(), {0.5f, 1}, {210, -270}, {140, 110}, {0.5f, 0.5f});
    Picture(&answerBox->GetObject(), "UI/ParentalGate/AnswerBox", {1, 1, 1, 1});
    gate->UserAnswer = Label(e, &answerBox->GetObject(), "UserAnswer", "", 72, kAccent);

    engine::RectTransform* hint = Box(e, "ParentalHint", &box->GetObject(), {0.5f, 1}, {0, -345}, {800, 50});
    Label(e, &hint->GetObject(), "ParentalHint Text", "parental.hint", 30, {0.4f, 0.42f, 0.5f, 1});

    // Two rows of five, in digit order.
    for (int j = 0; j < 10; ++j) {
        // Columns are 130 apart and centred on the box: digit 0 is at x -260, digit 4 at 260.
        // Digit 7 has column 7 % 5 = 2, so it stands at x 0 in the lower row, y 100.
        const float x = -260.0f + 130.0f * float(j % 5), y = j < 5 ? 230.0f : 100.0f;
        engine::Button* digit = LabelledButton(e, &box->GetObject(), "Digit " + std::to_string(j), {0.5f, 0}, {x, y},
                                               {110, 110}, "UI/ParentalGate/Button", "", 0, kInk, {0.5f, 0.5f});
        Label(e, &digit->GetObject(), "Digit " + std::to_string(j) + " Text", "", 60, {1, 1, 1, 1},
              engine::TextAnchor::MiddleCenter, std::to_string(j));
        // Pushed in loop order, so a button's index in AnsOp is the digit it shows: AnsOp[7] is
        // the 7. Keep the loop ascending if the layout changes.
        gate->AnsOp.push_back(digit);
    }

    engine::RectTransform* close = Box(e, "ParentalClose", &box->GetObject(), {1, 1}, {10, 10}, {100, 100});
    Picture(&close->GetObject(), "UI/Buttons/Close", {0.8f, 0.3f, 0.3f, 1});
    engine::Ref<Quillby::Sketchory::ParentalControl> gateRef = gate;
    // The tap holds a reference and not the bare pointer, so it does nothing once the gate's
    // object is gone.
    MakeButton(&close->GetObject())->onClick.Join([gateRef] {
        if (gateRef) gateRef->ClosePanel();
    });

    // Hidden after its children are built; the gate reaches it again through Panel.
    panel->GetObject().SetActive(false);
}

}  // namespace app
