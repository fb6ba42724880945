// Advertising requests, counted.
#include "game/services/Advertising.h"

#include "engine/core/Log.h"
#include "game/services/Analytics.h"

namespace Quillby::Sketchory {

void Advertising::ShowBanner() {
    ++bannerShows;
    bannerVisible = true;
    // Every request is answered at once: no advertisement to show.
    Analytics::AdEvent(AdAction::Request, AdType::Banner, kNetwork, "");
    Analytics::AdEvent(AdAction::FailedShow, AdType::Banner, kNetwork, "");
}

void Advertising::HideBanner() {
    ++bannerHides;
    bannerVisible = false;
}

void Advertising::ShowInterstitial() {
    ++interstitials;
    Analytics::AdEvent(AdAction::Request, AdType::Interstitial, kNetwork, "");
    Analytics::AdEvent(AdAction::FailedShow, AdType::Interstitial, kNetwork, "");
}

}  // namespace Quillby::Sketchory
