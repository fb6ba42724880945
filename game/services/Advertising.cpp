// Advertising requests, counted.
#include "game/services/Advertising.h"

#include "engine/core/Log.h"

namespace Quillby::Sketchory {

void Advertising::ShowBanner() {
    ++bannerShows;
    bannerVisible = true;
}

void Advertising::HideBanner() {
    ++bannerHides;
    bannerVisible = false;
}

void Advertising::ShowInterstitial() { ++interstitials; }

}  // namespace Quillby::Sketchory
