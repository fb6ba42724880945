// The settings panel: a shaded backdrop, the panel with its title and close button, the
// tab row on the left and one page per tab (General, Language, Help, About).
#include "app/scenes/OverlayPictures.h"
#include "app/scenes/OverlayScene.h"
#include "app/scenes/OverlaySettingsPages.h"
#include "app/scenes/OverlayWidgets.h"
#include "app/scenes/SceneAssets.h"
#include "engine/core/Object.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Toggle.h"
#include "game/settings/Settings.h"

namespace app {

// Needs parts.settings and parts.canvas filled in beforehand, since both are used without a check.
// Everything built here hangs below the backdrop, and the Settings object receives the backdrop
// and one SettingsPanel per tab, which it later uses to open and close them.
void BuildOverlaySettingsPanel(engine::Engine& e, OverlayParts& parts) {
    using namespace overlay;
    Quillby::Core::Settings* settings = parts.settings;
    engine::RectTransform* backdrop = Fill(e, "SettingPanel", parts.canvas);
    backdrop->GetObject().AddComponent<engine::Image>()->color = {0.1f, 0.12f, 0.2f, 0.55f};
    settings->SettingPanel = &backdrop->GetObject();

    engine::RectTransform* panel = Box(e, "SettingsBox", &backdrop->GetObject(), {0.5f, 0.5f}, {0, 0}, {1480, 900});
    Picture(&panel->GetObject(), "UI/Panel", {1, 0.97f, 0.9f, 1});
    engine::RectTransform* title = Box(e, "SettingsTitle", &panel->GetObject(), {0.5f, 1}, {0, -40}, {900, 80});
    Label(e, &title->GetObject(), "SettingsTitle Text", "settings.title", 56, kAccent);

    // Anchor and pivot are both the top right corner, so the offset of 14, 14 pushes the button 14
    // units past the panel's edges.
    engine::RectTransform* close = Box(e, "SettingsClose", &panel->GetObject(), {1, 1}, {14, 14}, {110, 110});
    Picture(&close->GetObject(), "UI/Buttons/Close", {0.8f, 0.3f, 0.3f, 1});
    // The click handler can outlive this call, so it holds a Ref and tests it before use instead
    // of keeping the bare pointer.
    engine::Ref<Quillby::Core::Settings> ref = settings;
    MakeButton(&close->GetObject())->onClick.Join([ref] {
        if (ref) ref->ClosePanel();
    });

    // Pages fill the panel right of the tab column.
    engine::RectTransform* pages = Box(e, "SettingsPages", &panel->GetObject(), {0, 0}, {370, 60}, {1050, 700});
    struct Tab {
        const char* name;
        const char* key;
        void (*build)(engine::Engine&, OverlayParts&, engine::Object*);
    };
    // Row order sets both the tab's place in the column and its index in settingsPanels.
    const Tab tabs[] = {{"General", "settings.tab.general", BuildGeneralPage},
                        {"Language", "settings.tab.language", BuildLanguagePage},
                        {"Help", "settings.tab.help", BuildHelpPage},
                        {"About", "settings.tab.about", BuildAboutPage}};
    // Both pictures are fetched once and shared by all the tabs. Either may be null, in which case
    // its image simply gets no sprite.
    auto selected = OverlayPicture("UI/Tab Button/Tab-Selected"), unselected = OverlayPicture("UI/Tab Button/Tab-UnSelected");
    for (auto* t : {&selected, &unselected})
        if (*t) (*t)->SetWrapMode(engine::TextureWrapMode::Clamp);
    for (size_t i = 0; i < std::size(tabs); ++i) {
        const Tab& tab = tabs[i];
        engine::RectTransform* page = Fill(e, std::string(tab.name) + " Page", &pages->GetObject());
        auto* group = page->GetObject().AddComponent<engine::CanvasGroup>();
        tab.build(e, parts, &page->GetObject());

        // The top left corner is the origin, so tabs start at y -150, -260, -370 and -480; at 92
        // high they leave gaps of 18. They span x 60 to 340, ending 30 short of the pages at 370.
        engine::RectTransform* button =
            Box(e, std::string(tab.name) + " Tab", &panel->GetObject(), {0, 1}, {60, -150 - 110.0f * float(i)}, {280, 92});
        auto* face = button->GetObject().AddComponent<engine::Image>();
        if (unselected) face->sprite = engine::Sprite::FromTexture(unselected);
        engine::RectTransform* mark = Fill(e, std::string(tab.name) + " Tab On", &button->GetObject());
        auto* on = mark->GetObject().AddComponent<engine::Image>();
        if (selected) on->sprite = engine::Sprite::FromTexture(selected);
        // The mark covers the whole button, so it must let presses through to the toggle's own
        // face.
        on->raycastTarget = false;
        auto* toggle = button->GetObject().AddComponent<engine::Toggle>();
        toggle->targetGraphic = face;
        toggle->graphic = on;
        Label(e, &button->GetObject(), std::string(tab.name) + " Tab Text", tab.key, 34, kInk);
        // Ties the tab to its page: descriptionObject is the page itself and canvasGroup the group
        // on that same page.
        auto* tabPanel = button->GetObject().AddComponent<SettingsPanel>();
        tabPanel->descriptionObject = &page->GetObject();
        tabPanel->canvasGroup = group;
        settings->settingsPanels.push_back(tabPanel);
        engine::Ref<SettingsPanel> tabRef = tabPanel;
        // Switching on and switching off both make the same call, with this tab's own panel.
        toggle->onValueChanged.Join([ref, tabRef](bool isOn) {
            if (ref && tabRef) ref->OpenSettingsPanel(tabRef.Get());
            (void)isOn;  // a tap on the open tab keeps it open
        });
    }
    // Hiding the backdrop hides the whole panel with it, so the overlay starts with settings
    // closed.
    backdrop->GetObject().SetActive(false);
}

}  // namespace app
