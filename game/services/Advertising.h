// Advertising on the desktop: requests are recorded and nothing is shown (a children's
// desktop game has no ads). The calls are the ones the scenes make; the counts let tests
// see that a request was made, and each banner or interstitial request goes to analytics
// (through the readiness gate) as "<network>_<type>_Request" followed at once by
// "<network>_<type>_FailedShow", the network being "desktop". Main thread only.
#pragma once

namespace Quillby::Sketchory {

class Advertising {
public:
    static void ShowBanner();
    static void HideBanner();
    static void ShowInterstitial();

    static int BannerRequests() { return bannerShows; }
    static int BannerHides() { return bannerHides; }
    static int InterstitialRequests() { return interstitials; }
    static bool BannerVisible() { return bannerVisible; }  // what a real banner would be doing
    static constexpr const char* kNetwork = "desktop";

private:
    static inline int bannerShows = 0, bannerHides = 0, interstitials = 0;
    static inline bool bannerVisible = false;
};

}  // namespace Quillby::Sketchory
