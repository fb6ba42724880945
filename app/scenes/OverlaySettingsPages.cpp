// The four pages of the settings panel. General: the music, sound and vibration switches
// and the rate, feedback, contact and device-settings buttons. Language: the nine
// language buttons with their ticks. Help: the questions and answers. About: the legal
// pages (the privacy policy and terms behind the gate), the maker's social and video
// pages and the version line.
#include "app/scenes/OverlaySettingsPages.h"

#include <algorithm>
#include <cmath>

#include "app/scenes/OverlayPictures.h"
#include "app/scenes/KeepsakeWidgets.h"
#include "app/scenes/OverlayWidgets.h"
#include "app/scenes/SceneAssets.h"
#include "engine/core/Object.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Accordion.h"
#include "game/services/OutsideServices.h"
#include "game/settings/LanguageSelect.h"
#include "game/settings/Localization.h"
#include "game/settings/ModifyAccordion.h"
#include "game/settings/Settings.h"
#include "game/settings/ToggleButtonScript.h"

namespace app {
using namespace overlay;
using Quillby::Core::Settings;

namespace {
// Fills the settings panel's four pages, each builder adding its widgets to the page object it is
// given. Taps are passed to the overlay's Settings, to a switch's own script or to the language
// components, through references tested when the tap comes. The shared parts carry Settings in and
// the language row out: the language page stores it there and the about page adds its banner to
// it, so the language page has to be built first.
constexpr float kSwitchScale = 2.2f;  // the switch is laid out 60 x 32 so its knob travels -12 to 12

// A button of the page that calls `action` on the overlay's Settings.
engine::Button* SettingsButton(engine::Engine& e, OverlayParts& parts, engine::Object* page, const std::string& name,
                               glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const std::string& key,
                               void (Settings::*action)(), engine::Color colour = kInk) {
    engine::Button* button = LabelledButton(e, page, name, anchor, position, size, "UI/Tab Button/Tab-UnSelected", key, 32, colour);
    // A reference and not the bare pointer is captured, because the handler may run long after
    // this builder has returned.
    engine::Ref<Settings> settings = parts.settings;
    button->onClick.Join([settings, action] {
        if (settings) (settings.Get()->*action)();
    });
    return button;
}

// The track of the sound and vibration switches: their track picture does not follow the
// state, so it shows none (a plain pill); the knob's side tells on from off.
std::shared_ptr<engine::Texture> PlainTrack() {
    // Twice the switch's 60 x 32 layout, in the same proportions, so the round ends stay round.
    constexpr int w = 120, h = 64;
    auto t = engine::Texture::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Measures from the nearest point of the pill's middle line, which runs from x = 32 to
            // x = 88. Left of 32 and right of 88 that gives the round ends; between them dx is
            // zero and only the height counts, which gives the straight sides. The added halves
            // measure from pixel centres.
            const float cx = std::clamp(float(x) + 0.5f, h / 2.0f, w - h / 2.0f), dx = float(x) + 0.5f - cx;
            const float dy = float(y) + 0.5f - h / 2.0f, r = std::sqrt(dx * dx + dy * dy);
            // Radius 32 is the outline: under 28 is the light fill, 28 to 32 a darker border, the
            // rest transparent. Pixel (0, 0) has dx and dy of -31.5, so r is about 44.5 and it
            // stays clear; pixel (60, 0) has dx 0 and r 31.5, so it is border.
            const float edge = h / 2.0f;
            engine::Color32 c{0, 0, 0, 0};
            if (r < edge - 4) c = {170, 196, 236, 255};
            else if (r < edge) c = {84, 118, 178, 255};
            t->SetPixel32(x, y, c);
        }
    // Applied once after the loops, not for each pixel.
    t->Apply();
    return t;
}

void Switch(engine::Engine& e, engine::Object* page, const std::string& name, const std::string& key, SettingsButtonType type,
            float y) {
    engine::RectTransform* label = Box(e, name + " Label", page, {0, 1}, {80, y}, {420, 90});
    Label(e, &label->GetObject(), name + " Label Text", key, 40, kInk, engine::TextAnchor::MiddleLeft);

    // On the page the scaled track measures 132 x 70.4. Its children are laid out in the unscaled
    // 60 x 32 and grow with it.
    engine::RectTransform* track = Box(e, name + " Switch", page, {0, 1}, {560, y - 10}, {60, 32});
    track->GetObject().SetActive(false);  // enabled once its knob and track are set: it shows the stored state then
    track->GetTransform().SetLocalScale({kSwitchScale, kSwitchScale, 1});
    engine::Image* trackImage = nullptr;
    if (type == SettingsButtonType::Music_Btn) {
        trackImage = Picture(&track->GetObject(), "UI/Toggle Button/button-on", {0.5f, 0.8f, 0.4f, 1});
    } else {
        // Drawn when the first such switch is built, then shared by the sound and vibration
        // switches and by later builds of the overlay, as a static lives until the program ends.
        static std::shared_ptr<engine::Texture> plain = PlainTrack();
        trackImage = track->GetObject().AddComponent<engine::Image>();
        trackImage->sprite = engine::Sprite::FromTexture(plain);
    }
    // The knob is placed on the on side to begin with. As a child of the track it is scaled too:
    // its 28 units show as 61.6, and a shift of 12 as 26.4.
    engine::RectTransform* knob =
        Box(e, name + " Knob", &track->GetObject(), {0.5f, 0.5f}, {ToggleButtonScript::kKnobOn, 0}, {28, 28}, {0.5f, 0.5f});
    // The knob lies over the track, and the button is on the track: the knob must let taps
    // through.
    Picture(&knob->GetObject(), "UI/Toggle Button/knob", {1, 1, 1, 1})->raycastTarget = false;

    // The script is added while the track is inactive, and its type, knob and track image are all
    // set before the activation at the end. Moving that activation up would let it start without
    // them.
    auto* script = track->GetObject().AddComponent<ToggleButtonScript>();
    script->buttonType = type;
    script->handle = knob;
    script->toggleImage = trackImage;
    engine::Ref<ToggleButtonScript> ref = script;
    MakeButton(&track->GetObject())->onClick.Join([ref] {
        if (ref) ref->OnButtonClickResponse();
    });
    track->GetObject().SetActive(true);
}
}  // namespace

void BuildGeneralPage(engine::Engine& e, OverlayParts& parts, engine::Object* page) {
    // Rows are 110 apart and the labels 90 high, which leaves 20 between them.
    Switch(e, page, "Music", "settings.music", SettingsButtonType::Music_Btn, -30);
    Switch(e, page, "Sound", "settings.sound", SettingsButtonType::Sound_Btn, -140);
    Switch(e, page, "Haptics", "settings.haptics", SettingsButtonType::Haptics_btn, -250);

    // Two columns start at 60 and 560, so at 460 wide they end at 520 and 1020 with 40 between.
    // The rows stand at 30 and 150 from the foot, 24 apart.
    const glm::vec2 size{460, 96};
    SettingsButton(e, parts, page, "RateButton", {0, 0}, {60, 150}, size, "settings.rate", &Settings::OpenPanelRateUs);
    SettingsButton(e, parts, page, "FeedbackButton", {0, 0}, {560, 150}, size, "settings.feedback",
                   &Settings::ParentalControlFeedback);
    SettingsButton(e, parts, page, "ContactButton", {0, 0}, {60, 30}, size, "settings.contact", &Settings::ClickContactUs);
    engine::Button* device = SettingsButton(e, parts, page, "DeviceSettingsButton", {0, 0}, {560, 30}, size,
                                            "settings.deviceSettings", &Settings::OpenSettings);
    // A platform without a settings page for the game gets no button that does nothing.
    if (!Quillby::Sketchory::OutsideServices::DeviceSettingsPage().Available()) device->GetObject().SetActive(false);
    AddKeepsakeSettingsButtons(e, parts, page);
}

void BuildLanguagePage(engine::Engine& e, OverlayParts& parts, engine::Object* page) {
    auto* change = page->AddComponent<daubly::ChangeLanguage>();
    // Published for the about page, which adds its banner to this component's pictures.
    parts.changeLanguage = change;
    auto* select = page->AddComponent<Quillby::Core::LanguageSelect>();  // after ChangeLanguage: its ticks win
    // Taken once, outside the loop, so all the ticks share one texture. If it is missing, the tick
    // images are left without a sprite.
    auto tick = OverlayPicture("UI/tick");
    const auto& names = Quillby::Core::Localization::Languages();
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        // Three to a row, filled from left to right: index 4 is column 1 of row 1, at x = 380 and
        // y = -170. Buttons of 320 x 100 leave gaps of 20 and 30.
        const glm::vec2 at{40 + 340.0f * float(i % 3), -40 - 130.0f * float(i / 3)};
        // The button object is named after its language: the "Language" key stores that name.
        engine::Button* button =
            LabelledButton(e, page, name, {0, 1}, at, {320, 100}, "UI/Tab Button/Tab-UnSelected", "language." + name, 34);
        engine::RectTransform* mark = Box(e, name + " Tick", &button->GetObject(), {1, 0.5f}, {-8, 0}, {56, 56});
        auto* tickImage = mark->GetObject().AddComponent<engine::Image>();
        if (tick) tickImage->sprite = engine::Sprite::FromTexture(tick);
        // The tick lies on the button, so it must not catch the tap meant for it.
        tickImage->raycastTarget = false;
        // Every tick starts hidden; none is chosen here.
        mark->GetObject().SetActive(false);

        auto* language = button->GetObject().AddComponent<Quillby::Core::Language>();
        language->tickImage = tickImage;
        // The position in the name list is cast straight to the enum, so both must keep the same
        // order. A language inserted in only one of them would shift the ones after it.
        language->_language = Quillby::Core::Languages(i);
        select->languages.push_back(language);
        // Both components get their entries in the same pass, so entry i of either list belongs to
        // language i.
        change->LanguageChecks.push_back(&mark->GetObject());

        engine::Ref<Quillby::Core::LanguageSelect> selectRef = select;
        engine::Ref<daubly::ChangeLanguage> changeRef = change;
        engine::Ref<Quillby::Core::Language> languageRef = language;
        engine::Ref<engine::Object> markRef = &mark->GetObject();
        // ChangeLanguage is told first and LanguageSelect last, the order in which the components
        // were added, so what LanguageSelect sets is what stands. Each call needs both of its
        // references alive.
        button->onClick.Join([selectRef, changeRef, languageRef, markRef] {
            if (changeRef && markRef) changeRef->OnSelectLanguage(&markRef->GetTransform());
            if (selectRef && languageRef) selectRef->SelectLanguage(languageRef.Get());
        });
    }
}

void BuildHelpPage(engine::Engine& e, OverlayParts&, engine::Object* page) {
    engine::RectTransform* list = Box(e, "Help List", page, {0.5f, 1}, {0, -20}, {980, 0});
    list->GetObject().AddComponent<engine::Accordion>()->spacing = 12;
    auto* modify = page->AddComponent<Quillby::Core::ModifyAccordion>();
    auto closedMarker = OverlayPicture("UI/Toggle Button/False");
    // Counted from 1 because the number is part of the string keys: help.q1 goes with help.a1.
    // Another question needs both strings as well as a higher limit.
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        // All items get the same position and no width here; laying them out, 12 apart, is left to
        // the accordion on the list.
        engine::RectTransform* item = Box(e, "Question " + n, &list->GetObject(), {0.5f, 1}, {0, 0}, {0, 90});
        auto* header = item->GetObject().AddComponent<engine::Image>();
        header->color = {1, 1, 1, 0.7f};
        auto* element = item->GetObject().AddComponent<engine::AccordionElement>();
        // The same 90 as the item and its question row, so a closed item keeps room for exactly
        // its question.
        element->minHeight = 90;
        element->targetGraphic = header;

        // A marker 48 high leaves 42 of the row's 90, split as 21 above and 21 below.
        engine::RectTransform* marker = Box(e, "Question " + n + " Marker", &item->GetObject(), {0, 1}, {20, -21}, {48, 48});
        auto* markerImage = marker->GetObject().AddComponent<engine::Image>();
        if (closedMarker) markerImage->sprite = engine::Sprite::FromTexture(closedMarker);
        markerImage->raycastTarget = false;
        // The text begins at 90, clear of the marker that ends at 68, and ends at 960, 20 short of
        // the list's width.
        engine::RectTransform* question = Box(e, "Question " + n + " Text", &item->GetObject(), {0, 1}, {90, 0}, {870, 90});
        engine::Text* questionText = Label(e, &question->GetObject(), "Question " + n + " Label", "help.q" + n, 34, kInk,
                                           engine::TextAnchor::MiddleLeft);

        engine::RectTransform* answer = Box(e, "Answer " + n, &item->GetObject(), {0, 0}, {0, 0}, {980, 130});
        // The label's left edge is moved in by 90, so the answer lines up with its question and
        // not with the marker.
        Label(e, &answer->GetObject(), "Answer " + n + " Text", "help.a" + n, 28, {0.35f, 0.37f, 0.45f, 1},
              engine::TextAnchor::UpperLeft)
            ->GetRectTransform()
            ->SetOffsetMin({90, 0});
        element->content = answer;
        // The script sits on the page, not on the items, so it is given each question's element,
        // label and marker as one entry.
        modify->accordionElements.push_back({element, questionText, markerImage});
    }
}

void BuildAboutPage(engine::Engine& e, OverlayParts& parts, engine::Object* page) {
    const glm::vec2 size{460, 96};
    // These two use the OpenParental methods, so the gate comes first; the privacy notice calls
    // other methods for the same two pages.
    SettingsButton(e, parts, page, "PrivacyPolicyButton", {0, 1}, {60, -30}, size, "settings.privacy",
                   &Settings::OpenParentalPrivacyPolicy, kLinkBlue);
    SettingsButton(e, parts, page, "TermsButton", {0, 1}, {560, -30}, size, "settings.terms", &Settings::OpenParentalTermOfUse,
                   kLinkBlue);
    SettingsButton(e, parts, page, "ChildrenPolicyButton", {0, 1}, {60, -150}, size, "settings.childrenPolicy",
                   &Settings::ClickChildrenPolicy, kLinkBlue);

    engine::RectTransform* follow = Box(e, "Follow", page, {0, 1}, {60, -290}, {960, 60});
    Label(e, &follow->GetObject(), "Follow Text", "settings.follow", 36, kInk, engine::TextAnchor::MiddleLeft);
    // Three columns from 60, 390 and 720, each 300 wide, leave gaps of 30 and end at 1020, level
    // with the two-column rows above.
    const glm::vec2 small{300, 96};
    SettingsButton(e, parts, page, "VideoButton", {0, 1}, {60, -370}, small, "settings.video", &Settings::ClickOnYoutubeIcon);
    SettingsButton(e, parts, page, "FacebookButton", {0, 1}, {390, -370}, small, "settings.facebook",
                   &Settings::ClickOnFacebookIcon);
    SettingsButton(e, parts, page, "InstagramButton", {0, 1}, {720, -370}, small, "settings.instagram",
                   &Settings::ClickOnInstagramIcon);

    // The banner in the current language; the language row re-fits it to its picture's size.
    engine::RectTransform* banner = Box(e, "TitleBanner", page, {1, 0}, {-20, 90}, {640, 120});
    // The image is added before the component that fills it, since Refresh puts the picture on it.
    auto* bannerImage = banner->GetObject().AddComponent<engine::Image>();
    bannerImage->raycastTarget = false;
    auto* localized = banner->GetObject().AddComponent<Quillby::Core::LocalizedImage>();
    localized->picture = "Title";
    // Called now so the sprite is there for the size taken from it next. If no picture is found,
    // the banner keeps its 640 x 120.
    localized->Refresh();
    if (bannerImage->sprite) bannerImage->SetNativeSize();
    // Tested because the language row exists only once the language page has been built; without
    // it the banner is not re-fitted when the language changes.
    if (parts.changeLanguage) parts.changeLanguage->LocalImages.push_back(bannerImage);

    engine::RectTransform* version = Box(e, "Version", page, {0, 0}, {60, 20}, {960, 50});
    // The label is handed to Settings through versionText; no version is written here.
    parts.settings->versionText = Label(e, &version->GetObject(), "VersionText", "", 28, {0.45f, 0.47f, 0.55f, 1},
                                        engine::TextAnchor::MiddleLeft);
}

}  // namespace app
