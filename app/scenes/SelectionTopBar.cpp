/*
 * Adds the top bar to the selection canvas, handing it the two page arrows and a video button, and
 * then hangs a listener on the pager that passes each page change on with its index.
 */
#include "app/scenes/SelectionTopBar.h"

#include "app/scenes/OverlayWidgets.h"
#include "engine/core/Object.h"
#include "game/services/GameEvents.h"
#include "game/settings/VeloraSettingPanel.h"

namespace app {

void AddSelectionTopBar(engine::Engine& e, engine::Object* canvas, engine::PageView* pager, engine::Object* pagesContent,
                        engine::Button* previous, engine::Button* next) {
    engine::RectTransform* bar = overlay::Fill(e, "TopBar", canvas);
    // Inactive until the arrows and the button are in place.
    bar->GetObject().SetActive(false);
    auto* top = bar->GetObject().AddComponent<Quillby::Sketchory::VeloraSettingPanel>();
    for (engine::Button* arrow : {previous, next})
        if (arrow) top->directionalBtn.emplace_back(arrow->GetObject().GetComponent<engine::RectTransform>());
    engine::Button* video = overlay::LabelledButton(e, &bar->GetObject(), "VideoChannelButton", {0, 1}, {30, -24}, {250, 88},
                                                    "UI/Tab Button/Tab-UnSelected", "settings.video", 34);
    engine::Ref<Quillby::Sketchory::VeloraSettingPanel> topRef = top;
    video->onClick.Join([topRef] {
        if (topRef) topRef->ClickYoutube();
    });
    bar->GetObject().SetActive(true);

    // Without a pager or its content the bar still stands; only the page-change events are left
    // out.
    if (!pager || !pagesContent) return;
    auto* turns = pager->GetObject().AddComponent<OnPanelChangedAmpEvents>();
    // Listed in child order, so a panel's position matches the page number passed on below.
    for (engine::Object* page : pagesContent->Children()) turns->panels.emplace_back(page);
    engine::Ref<OnPanelChangedAmpEvents> turnsRef = turns;
    pager->onPageChanged.Join([turnsRef](int page) {
        if (turnsRef) turnsRef->OnPanelChangedEvent(page);
    });
}

}  // namespace app
