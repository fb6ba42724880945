/*
 * Starts the arrow animation and the banner, and forwards taps to the current settings object,
 * doing nothing where there is none.
 */
#include "game/settings/VeloraSettingPanel.h"

#include "engine/core/Object.h"
#include "game/services/Advertising.h"
#include "game/settings/ParentalControl.h"
#include "game/settings/Settings.h"
#include "tween/Tweening.h"

namespace Quillby::Sketchory {

// Takes at most two arrows; a shorter list or an empty reference is passed over.
void VeloraSettingPanel::Start() {
    // The frame rate is the platform's (vsync in a window, a fixed step headless).
    for (size_t i = 0; i < directionalBtn.size() && i < 2; ++i)
        if (engine::RectTransform* arrow = directionalBtn[i].Get())
            tween::Scale(arrow->GetTransform(), 1.15f, 0.4f).SetEase(tween::Ease::Linear).SetLoops(-1, tween::LoopType::Yoyo);
    Advertising::ShowBanner();
}

void VeloraSettingPanel::OpenPanel() {
    if (auto* settings = Quillby::Core::Settings::Current()) settings->OpenPanel();
}

void VeloraSettingPanel::ClickYoutube() {
    Advertising::HideBanner();
    // Without a gate the channel stays closed. The callback looks the settings up when it runs, so
    // it holds no pointer from the tap.
    if (auto* gate = ParentalControl::Current())
        gate->OpenParentalControl([] {
            if (auto* settings = Quillby::Core::Settings::Current()) settings->ClickOnYoutubeIcon();
        });
}

}  // namespace Quillby::Sketchory
