// The privacy notice (shown until a parent accepts it; its links open without the gate)
// and the rate-us panel with its star row.
#include "app/scenes/OverlayPictures.h"
#include "app/scenes/OverlayScene.h"
#include "app/scenes/OverlayWidgets.h"
#include "app/scenes/SceneAssets.h"
#include "engine/core/Object.h"
#include "game/settings/RateUs.h"
#include "game/settings/Settings.h"

namespace app {
using namespace overlay;
using Quillby::Core::Settings;

namespace {
// Builds two pop-ups of the same shape: a tinted backdrop filling the canvas, with a centred box
// of labels and buttons on it. Each backdrop is stored in the overlay's Settings, which must
// therefore exist first, and is left switched off at the end. Taps go back to Settings, except the
// stars, which report to the RateUs component on their backdrop, and the later button, which hides
// its backdrop itself.
engine::RectTransform* Backdrop(engine::Engine& e, const std::string& name, engine::Object* canvas) {
    engine::RectTransform* backdrop = Fill(e, name, canvas);
    backdrop->GetObject().AddComponent<engine::Image>()->color = {0.1f, 0.12f, 0.2f, 0.55f};
    return backdrop;
}

engine::Button* Action(engine::Engine& e, engine::Object* parent, const std::string& name, glm::vec2 anchor, glm::vec2 at,
                       glm::vec2 size, const std::string& picture, const std::string& key, engine::Color colour,
                       std::function<void()> action) {
    // Centred on `at` horizontally, standing on it.
    engine::Button* button = LabelledButton(e, parent, name, anchor, at, size, picture, key, 34, colour, {0.5f, 0});
    button->onClick.Join(std::move(action));
    return button;
}
}  // namespace

void BuildOverlayPrivacyPopUp(engine::Engine& e, OverlayParts& parts) {
    engine::Ref<Settings> settings = parts.settings;
    engine::RectTransform* backdrop = Backdrop(e, "PrivacyPopUp", parts.canvas);
    // Settings holds the backdrop and not the box, so switching that one object shows or hides the
    // shade and everything on it together.
    parts.settings->PrivacyPopUp = &backdrop->GetObject();
    engine::RectTransform* panel = Box(e, "PrivacyBox", &backdrop->GetObject(), {0.5f, 0.5f}, {0, 0}, {1040, 780});
    Picture(&panel->GetObject(), "UI/Privacy/Panel", {1, 1, 1, 1});
    engine::RectTransform* shield = Box(e, "PrivacyShield", &panel->GetObject(), {0.5f, 1}, {0, -50}, {120, 137});
    // The shield is only decoration, so it takes no taps.
    Picture(&shield->GetObject(), "UI/Privacy/Shield", kLinkBlue)->raycastTarget = false;
    engine::RectTransform* title = Box(e, "PrivacyTitle", &panel->GetObject(), {0.5f, 1}, {0, -200}, {900, 70});
    Label(e, &title->GetObject(), "PrivacyTitle Text", "privacy.title", 50, kAccent);
    engine::RectTransform* body = Box(e, "PrivacyBody", &panel->GetObject(), {0.5f, 1}, {0, -290}, {860, 200});
    Label(e, &body->GetObject(), "PrivacyBody Text", "privacy.body", 32, kInk, engine::TextAnchor::UpperCenter);

    // Turns a Settings method into a tap handler, so the three buttons below differ only in the
    // method they name. The captured reference is tested at the tap, not here: if Settings has
    // gone by then, the tap does nothing.
    auto call = [settings](void (Settings::*action)()) {
        return [settings, action] {
            if (settings) (settings.Get()->*action)();
        };
    };
    // Each link is 470 wide and centred 245 from the middle, so this one spans -480 to -10 and its
    // twin 10 to 480: a gap of 20, inside the box's half width of 520.
    Action(e, &panel->GetObject(), "PrivacyLink", {0.5f, 0}, {-245, 190}, {470, 90}, "UI/Tab Button/Tab-UnSelected",
           "privacy.link", kLinkBlue, call(&Settings::ClickPrivacyBtn));
    Action(e, &panel->GetObject(), "PrivacyTerms", {0.5f, 0}, {245, 190}, {470, 90}, "UI/Tab Button/Tab-UnSelected",
           "settings.terms", kLinkBlue, call(&Settings::OnClickTermsOfUse));
    Action(e, &panel->GetObject(), "PrivacyAccept", {0.5f, 0}, {0, 60}, {520, 110}, "UI/Tab Button/Tab-Selected",
           "privacy.accept", {1, 1, 1, 1}, call(&Settings::AcceptPrivacy));
    // Switched off last, once all its children are in place; it stays hidden until something
    // activates the stored object.
    backdrop->GetObject().SetActive(false);
}

void BuildOverlayRateUsPanel(engine::Engine& e, OverlayParts& parts) {
    engine::Ref<Settings> settings = parts.settings;
    engine::RectTransform* backdrop = Backdrop(e, "RateUsPanel", parts.canvas);
    parts.settings->RateUsPanel = &backdrop->GetObject();
    // The component sits on the backdrop rather than on the box, so it is active only while the
    // whole pop-up is.
    auto* row = backdrop->GetObject().AddComponent<RateUs>();
    row->offStar = OverlayPicture("UI/Stars/Off");
    row->onStar = OverlayPicture("UI/Stars/On");

    engine::RectTransform* panel = Box(e, "RateUsBox", &backdrop->GetObject(), {0.5f, 0.5f}, {0, 0}, {960, 640});
    Picture(&panel->GetObject(), "UI/Panel", {1, 0.97f, 0.9f, 1});
    engine::RectTransform* title = Box(e, "RateUsTitle", &panel->GetObject(), {0.5f, 1}, {0, -60}, {860, 70});
    Label(e, &title->GetObject(), "RateUsTitle Text", "rate.title", 50, kAccent);
    engine::RectTransform* body = Box(e, "RateUsBody", &panel->GetObject(), {0.5f, 1}, {0, -140}, {860, 60});
    Label(e, &body->GetObject(), "RateUsBody Text", "rate.body", 32, kInk);

    engine::Ref<RateUs> rowRef = row;
    // The centres run -300, -150, 0, 150, 300; with stars 120 wide that leaves 30 between
    // neighbours.
    for (int i = 0; i < 5; ++i) {
        engine::RectTransform* star =
            Box(e, "Star " + std::to_string(i + 1), &panel->GetObject(), {0.5f, 0.5f}, {-300.0f + 150.0f * float(i), 10}, {120, 120});
        engine::Image* image = Picture(&star->GetObject(), "UI/Stars/Off", {0.8f, 0.8f, 0.8f, 1});
        // The stars must be added from left to right: a star's place in this list is the number
        // its tap reports.
        row->stars.push_back(image);
        // The index is captured by value, so each star keeps its own. It counts from zero: the
        // object "Star 1" reports 0 and "Star 5" reports 4.
        MakeButton(&star->GetObject())->onClick.Join([rowRef, i] {
            if (rowRef) rowRef->OnClick(i);
        });
    }
    Action(e, &panel->GetObject(), "RateButton Store", {0.5f, 0}, {-250, 60}, {460, 100}, "UI/Tab Button/Tab-Selected",
           "rate.button", {1, 1, 1, 1}, [settings] {
               if (settings) settings->OnlickRateUs();
           });
    // Later needs nothing from Settings: it only hides the pop-up, through a reference that is
    // tested in case the overlay has been torn down.
    engine::Ref<engine::Object> backdropRef = &backdrop->GetObject();
    Action(e, &panel->GetObject(), "RateLater", {0.5f, 0}, {250, 60}, {460, 100}, "UI/Tab Button/Tab-UnSelected", "rate.later",
           kInk, [backdropRef] {
               if (backdropRef) backdropRef->SetActive(false);
           });
    backdrop->GetObject().SetActive(false);
}

}  // namespace app
