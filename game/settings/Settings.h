// Settings: the overlay's parent-facing panels. The settings panel (behind the parental
// gate) with its tabs, the privacy notice and its consent flow, the legal, social and
// video links, the feedback and contact mails, the device settings shortcut, the rate-us
// panel and the version line; and the loading panel every scene switch shows. One per
// overlay: a new overlay's Settings stores itself in the service object at creation.
// SettingsPanel is one tab. Leans on ParentalControl, the advertising stand-in, the
// analytics facade, the outside services and the service addresses.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

// One settings tab, on the tab's toggle.
class SettingsPanel : public engine::ComponentOf<SettingsPanel> {
public:
    engine::Ref<engine::Object> descriptionObject;  // the tab's page
    engine::Ref<engine::CanvasGroup> canvasGroup;   // fades the page's content
};

namespace Quillby::Core {

class Settings : public engine::ComponentOf<Settings> {
public:
    std::vector<engine::Ref<SettingsPanel>> settingsPanels;  // entry 0: the default tab
    engine::Ref<engine::Object> SettingPanel;
    engine::Ref<engine::Object> RateUsPanel;
    engine::Ref<engine::Object> PrivacyPopUp;
    engine::Ref<engine::Object> LoadingPanel;
    static inline bool isLoading = false;  // a loading panel has been opened since start-up
    engine::Ref<engine::Text> versionText;

    static constexpr float kQuietMusicVolume = 0.2f;  // while the panel (or its gate) shows
    static constexpr float kMusicVolume = 0.47f;

    // The current overlay's Settings, or null (no lookup, no creation: safe during unloads).
    static Settings* Current();

    void OpenPanel();   // through the parental gate
    void ClosePanel();
    void OpenSettingsPanel(SettingsPanel* panel);
    void OpenPrivacyPanel();
    void AcceptPrivacy();
    void ClickPrivacyBtn();
    void ClickChildrenPolicy();
    void OnClickTermsOfUse();
    void OpenParentalPrivacyPolicy();
    void OpenParentalTermOfUse();
    void OpenRateUsPanel();
    void OpenPanelRateUs();
    void OnlickRateUs();
    void Rate();
    void Feedback();
    void ParentalControlFeedback();
    void ClickContactUs();
    static std::string MyEscapeURL(const std::string& text);
    void OpenSettings();
    void ClickOnYoutubeIcon();
    void ClickOnFacebookIcon();
    void ClickOnInstagramIcon();
    void OpenLoadingPanel();
    void CloseLoadingPanel();

    // The store listing, as Rate() opens it, without remembering a rating.
    static void OpenStorePage();
    // The feedback mail link: "mailto:" + address + "?subject=" + subject + "&body=" + body.
    static std::string FeedbackMailLink();
    bool AnyPanelOpen() const;  // the settings or the rate-us panel shows
    // A panel of the parents' side covers the play area: the settings, rate-us or privacy
    // panel of the current overlay, or the parental gate. The play under it ignores the pointer.
    static bool ParentsPanelOpen();

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FadeMusic(float volume);
    engine::ListenerId quitListener = 0;
    static inline engine::Ref<Settings> current;
};

}  // namespace Quillby::Core
