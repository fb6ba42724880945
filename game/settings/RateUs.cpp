/*
 * Lights the tapped stars, logs the rating and, after a short pause, sends the player to the
 * feedback mail or the review prompt. Enabling the panel clears the row, so an earlier rating is
 * not shown again.
 */
#include "game/settings/RateUs.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/gfx/Sprite.h"
#include "game/services/Analytics.h"
#include "game/settings/GoogleReviewManager.h"
#include "game/settings/Settings.h"

// No index is at or below -1, so every star gets the off picture.
void RateUs::OnEnable() { Show(-1); }

void RateUs::Show(int lit) {
    for (size_t i = 0; i < stars.size(); ++i)
        if (engine::Image* star = stars[i].Get()) {
            const auto& texture = int(i) <= lit ? onStar : offStar;
            if (texture) star->sprite = engine::Sprite::FromTexture(texture);
        }
}

void RateUs::OnClick(int starID) {
    Show(starID);
    // Ids start at 0 but the logged count starts at 1: a tap on id 2 lights three stars and logs
    // "3".
    Quillby::Sketchory::Analytics::LogEventWithParameter(EventTexts::RateUsStars, EventTexts::StarsCount,
                                                         std::to_string(starID + 1));
    StartRoutine(AfterRating(starID));
}

engine::Routine RateUs::AfterRating(int starID) {
    // Waits in real time, so it also ends while game time is paused. At 60 frames per second this
    // is about 0.08 s, long enough for the lit stars to be drawn.
    co_await engine::WaitRealSeconds{5.0f * float(GetEngine().Time().unscaledDeltaTime)};
    if (starID <= 2) {
        if (auto* settings = Quillby::Core::Settings::Current()) settings->ParentalControlFeedback();
    } else if (auto* review = GoogleReviewManager::OfServices()) {
        review->ShowRateUs();
    }
    co_await engine::WaitRealSeconds{0.2f};
    GetObject().SetActive(false);
}

namespace Quillby::Sketchory {

void RateUs::OnClickRateUs() {
    if (auto* settings = Quillby::Core::Settings::Current()) settings->OpenPanelRateUs();
}

}  // namespace Quillby::Sketchory
