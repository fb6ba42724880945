/*
 * Drives the parents' panels and the links they lead to. Awake registers the instance, and Start
 * shows the privacy notice or the consent form and then selects the default tab. Actions behind
 * the gate go through ThroughGate as callbacks that may run much later or not at all, so they hold
 * a Ref or copied strings, not this. Every web or mail address passes through OpenLink, which logs
 * a warning when it is empty. Preferences remember the accepted notice, the rating and the count
 * of rating requests between sessions.
 */
#include "game/settings/Settings.h"

#include <cstdio>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/services/Advertising.h"
#include "game/services/Analytics.h"
#include "game/services/OutsideServices.h"
#include "game/services/ServiceLinks.h"
#include "game/settings/ParentalControl.h"
#include "tween/Shortcuts.h"
#include "tween/Tweening.h"

namespace Quillby::Core {

using Quillby::Sketchory::Advertising;
using Quillby::Sketchory::Analytics;
using Quillby::Sketchory::OutsideServices;
using Quillby::Sketchory::ParentalControl;
using Quillby::Sketchory::ServiceLinks;

namespace {
constexpr const char* kAcceptPrivacy = "AcceptPrivacy";
constexpr const char* kRateUsCount = "RateUsCount";
constexpr const char* kAlreadyRate = "AlreadyRate";
constexpr int kRated = 12;

// The second argument only names the target in the warning.
void OpenLink(const std::string& url, const char* what) {
    if (url.empty()) {
        engine::Log::Warning(std::string("no address for the ") + what + "; nothing opened");
        return;
    }
    OutsideServices::Links().Open(url);
}

void SetActive(const engine::Ref<engine::Object>& object, bool active) {
    if (engine::Object* o = object.Get()) o->SetActive(active);
}

// The gate's question, then `action`; without a gate in the overlay nothing runs.
void ThroughGate(std::function<void()> action) { ParentalControl::Ask(std::move(action)); }
}  // namespace

Settings* Settings::Current() { return current.Get(); }

void Settings::Awake() {
    current.Reset(this);
    // Other code reaches the panels through the service object as well, such as the banner handler
    // of the parental gate, so both references are set together.
    if (auto* services = Quillby::Sketchory::ServiceManager::instance()) services->settings.Reset(this);
}

void Settings::OnDestroy() {
    // A new overlay may have registered itself before the old one is destroyed; the comparison
    // keeps the newer registration.
    if (current.Get() == this) current.Reset();
}

void Settings::Start() {
    OpenPrivacyPanel();
    if (!settingsPanels.empty()) OpenSettingsPanel(settingsPanels[0].Get());
    if (engine::Text* version = versionText.Get()) version->text = "Application Version: " + GetEngine().Config().version;
}

void Settings::OnEnable() {
    // The callback captures nothing, so it does not depend on this object; leaving in OnDisable
    // keeps one session-end event per enabled instance.
    quitListener = GetEngine().applicationQuitting.Join([] { Analytics::LogEvent(EventName::Session_end); });
}

void Settings::OnDisable() { GetEngine().applicationQuitting.Leave(quitListener); }

bool Settings::AnyPanelOpen() const {
    auto shows = [](const engine::Ref<engine::Object>& o) { return o.Get() && o->ActiveSelf(); };
    return shows(SettingPanel) || shows(RateUsPanel);
}

bool Settings::ParentsPanelOpen() {
    // The gate is asked first because it can be open when no settings panel is, or when there is
    // no Settings at all.
    if (ParentalControl* gate = ParentalControl::Current(); gate && gate->IsOpen()) return true;
    Settings* s = Current();
    return s && (s->AnyPanelOpen() || (s->PrivacyPopUp.Get() && s->PrivacyPopUp->ActiveSelf()));
}

void Settings::FadeMusic(float volume) {
    auto* services = Quillby::Sketchory::ServiceManager::instance();
    auto* holder = services ? services->selectedCharacter.Get() : nullptr;
    // The service object, the selected character and its audio source can each be absent, for
    // instance in a scene without music; the fade is then skipped.
    if (holder && holder->BgAudioSource) tween::Volume(*holder->BgAudioSource, volume, 0.5f);
}

// Privacy notice.

void Settings::OpenPrivacyPanel() {
    // Once the notice has been accepted, later starts go straight to the consent form. On a first
    // start the form waits for AcceptPrivacy, so the two are not requested together.
    if (GetEngine().Prefs().GetInt(kAcceptPrivacy, 0) != 0) {
        OutsideServices::Consent().ShowForm();
        return;
    }
    Analytics::LogEvent(EventName::Privacy_popup_shown);
    SetActive(PrivacyPopUp, true);
}

void Settings::AcceptPrivacy() {
    GetEngine().Prefs().SetInt(kAcceptPrivacy, 1);
    Analytics::LogEvent(EventName::Privacy_popup_closed);
    OutsideServices::Consent().ShowForm();
    SetActive(PrivacyPopUp, false);
}

void Settings::ClickPrivacyBtn() {
    Analytics::LogEvent(EventName::Privacy_link_tapped);
    OpenLink(ServiceLinks::Current().privacyPolicy, "privacy policy");
}

void Settings::ClickChildrenPolicy() { OpenLink(ServiceLinks::Current().childrenPolicy, "children's data policy"); }
void Settings::OnClickTermsOfUse() { OpenLink(ServiceLinks::Current().termsOfUse, "terms of use"); }

void Settings::OpenParentalPrivacyPolicy() {
    ThroughGate([] { OpenLink(ServiceLinks::Current().privacyPolicy, "privacy policy"); });
}

void Settings::OpenParentalTermOfUse() {
    ThroughGate([] { OpenLink(ServiceLinks::Current().termsOfUse, "terms of use"); });
}

// The panel and its tabs.

void Settings::OpenPanel() {
    // The music drops and the first tab is selected before the question is asked; the banner and
    // the panel itself wait for the right digit.
    FadeMusic(kQuietMusicVolume);
    if (!settingsPanels.empty()) OpenSettingsPanel(settingsPanels[0].Get());
    ThroughGate([self = engine::Ref<Settings>(this)] {
        Advertising::HideBanner();
        // The overlay may have been unloaded while the question was open, so the reference is
        // tested before use.
        if (self) SetActive(self->SettingPanel, true);
    });
}

void Settings::ClosePanel() {
    Advertising::ShowBanner();
    // Going back to the first tab while closing means the next opening does not start on the page
    // left last.
    if (!settingsPanels.empty()) OpenSettingsPanel(settingsPanels[0].Get());
    FadeMusic(kMusicVolume);
    SetActive(SettingPanel, false);
    SetActive(RateUsPanel, false);
}

// Makes one tab's page the visible one and switches the others off. A null tab changes nothing.
void Settings::OpenSettingsPanel(SettingsPanel* panel) {
    if (!panel) return;
    if (engine::Object* page = panel->descriptionObject.Get()) page->SetActive(true);
    for (const auto& entry : settingsPanels) {
        SettingsPanel* tab = entry.Get();
        if (!tab) continue;
        // Tabs are matched by their page, not by their own identity, so tabs that share a page are
        // selected together.
        const bool chosen = tab->descriptionObject.Get() == panel->descriptionObject.Get();
        if (engine::Object* page = tab->descriptionObject.Get()) page->SetActive(chosen);
        if (engine::CanvasGroup* group = tab->canvasGroup.Get()) {
            tween::Fade(*group, chosen ? 1.0f : 0.0f, 1.5f);
            // Input switches at once while the fade takes 1.5 s, so a page that is fading out no
            // longer takes taps meant for the new one.
            group->interactable = chosen;
            group->blocksRaycasts = chosen;
        }
        // Set without notifying, because a normal change would fire the toggle's own event and
        // could call back into this method.
        if (auto* toggle = tab->GetObject().GetComponent<engine::Toggle>()) toggle->SetIsOnWithoutNotify(chosen);
    }
}

// Rating.

void Settings::OpenRateUsPanel() {
    engine::Preferences& prefs = GetEngine().Prefs();
    // A remembered rating ends these automatic requests for good; OpenPanelRateUs does not look at
    // it.
    if (prefs.GetInt(kAlreadyRate, 0) == kRated) return;
    const int count = prefs.GetInt(kRateUsCount, 0);
    // Every third call shows the panel: the stored count goes 0 to 1, then 1 to 2, and the next
    // call finds 2, opens the panel and starts again from 0.
    if (count != 2) {
        prefs.SetInt(kRateUsCount, count + 1);
        return;
    }
    SetActive(RateUsPanel, true);
    prefs.SetInt(kRateUsCount, 0);
}

void Settings::OpenPanelRateUs() {
    Advertising::HideBanner();
    SetActive(RateUsPanel, true);
}

void Settings::OnlickRateUs() {
    // Logged before the question, so it counts the times the gate was asked for, not the right
    // answers.
    Analytics::LogEventWithParameter(std::string(NameOf(EventName::Parents_popup_shown)), std::string(NameOf(EventKeys::reason)),
                                     std::string(NameOf(EventReason::rate)));
    ThroughGate([self = engine::Ref<Settings>(this)] {
        if (self) self->Rate();
    });
    // Runs without waiting for the answer, so the rating panel is gone while the question shows.
    SetActive(RateUsPanel, false);
}

void Settings::OpenStorePage() { OpenLink(ServiceLinks::Current().storePage, "store page"); }

void Settings::Rate() {
    OpenStorePage();
    GetEngine().Prefs().SetInt(kAlreadyRate, kRated);
    // Also brings back the banner and the normal music volume, whichever panel the rating came
    // from.
    ClosePanel();
}

// Mail and links.

std::string Settings::MyEscapeURL(const std::string& text) {
    // Query-component escaping: letters, digits and "-_.~" stay, every other byte of the
    // UTF-8 text becomes %XX, a space "%20" (what "+" then "%20" amounts to).
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned so that bytes from 128 up keep both hex digits within 0 to 15; a signed
    // char would give a negative index. The letter é is the bytes C3 A9 and becomes "%C3%A9", and
    // "[" becomes "%5B".
    for (unsigned char c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string Settings::FeedbackMailLink() {
    const engine::EngineConfig& config = engine::Engine::Current().Config();
    const std::string subject = "User Feedback " + config.productName + " - [" + config.version + "]";
    // The subject is escaped because it holds spaces and brackets, and an "&" in the product name
    // would otherwise begin a new mail field.
    return "mailto:" + ServiceLinks::Current().feedbackMail + "?subject=" + MyEscapeURL(subject) + "&body=" + MyEscapeURL("");
}

void Settings::ParentalControlFeedback() {
    const bool haveMailbox = !ServiceLinks::Current().feedbackMail.empty();
    const std::string link = FeedbackMailLink();
    // Link and flag are worked out now and copied, so the callback works even if this object is
    // gone by the time of the answer. Without a mailbox an empty link is passed, which makes
    // OpenLink warn instead of opening a mail with no recipient.
    ThroughGate([haveMailbox, link] { OpenLink(haveMailbox ? link : std::string(), "feedback mailbox"); });
}

void Settings::Feedback() {
    OpenLink(ServiceLinks::Current().feedbackMail.empty() ? std::string() : FeedbackMailLink(), "feedback mailbox");
    Advertising::ShowBanner();
}

void Settings::ClickContactUs() {
    const std::string& mailbox = ServiceLinks::Current().feedbackMail;
    OpenLink(mailbox.empty() ? std::string() : "mailto:" + mailbox + "?subject=" + "&body=" + MyEscapeURL(""), "contact mailbox");
}

void Settings::ClickOnYoutubeIcon() {
    OpenLink(ServiceLinks::Current().videoChannel, "video channel");
    Advertising::ShowBanner();
}

void Settings::ClickOnFacebookIcon() { OpenLink(ServiceLinks::Current().facebook, "social page"); }
void Settings::ClickOnInstagramIcon() { OpenLink(ServiceLinks::Current().instagram, "social page"); }

void Settings::OpenSettings() { OutsideServices::DeviceSettingsPage().OpenApplicationDetails(); }

// The loading panel.

void Settings::OpenLoadingPanel() {
    SetActive(LoadingPanel, true);
    isLoading = true;
}

// Leaves isLoading true: the flag tells that a loading panel has been opened at some time, not
// that one shows now.
void Settings::CloseLoadingPanel() { SetActive(LoadingPanel, false); }

}  // namespace Quillby::Core
