#include "game/services/OutsideServices.h"

#include "engine/core/Log.h"

namespace Quillby::Sketchory {

namespace {
class NoLinks : public LinkOpener {
public:
    bool Open(const std::string& url) override {
        engine::Log::Warning("no link opener: not opened " + url);
        return false;
    }
};

class NoHaptics : public Haptics {
public:
    bool Pulse(float, int) override { return false; }
};

class DesktopReview : public ReviewService {
public:
    // Answers before the call returns, so callers must have their own state in order before
    // asking. The non-empty text counts as an error, which leaves GoogleReviewManager on its store
    // page fallback.
    void RequestReviewFlow(std::function<void(const std::string&)> done) override {
        if (done) done("not available");
    }
    // Nothing is shown, but done still runs so that a caller waiting for the end can go on.
    void LaunchReviewFlow(std::function<void()> done) override {
        if (done) done();
    }
};

class DesktopConsent : public ConsentService {
public:
    void ShowForm() override {
        if (reported) return;
        engine::Log::Info("consent form: not available on this platform");
        reported = true;
    }

private:
    bool reported = false;
};

class DesktopDeviceSettings : public DeviceSettings {
public:
    bool Available() const override { return false; }
    bool OpenApplicationDetails() override {
        engine::Log::Info("device settings page: not available on this platform");
        return false;
    }
};

template <class Service, class StandIn>
struct Slot {
    std::shared_ptr<Service> service = std::make_shared<StandIn>();
    Service& Get() { return *service; }
    // Drops the slot's share of the previous object, so a reference taken from Get earlier lasts
    // only while something else still owns that object.
    void Set(std::shared_ptr<Service> s) { service = s ? std::move(s) : std::make_shared<StandIn>(); }
};

// These are built during static initialisation, so static initialisers in other source files must
// not count on them being ready.
Slot<LinkOpener, NoLinks> links;
Slot<Haptics, NoHaptics> vibration;
Slot<ReviewService, DesktopReview> review;
Slot<ConsentService, DesktopConsent> consent;
Slot<DeviceSettings, DesktopDeviceSettings> deviceSettings;
}  // namespace

LinkOpener& OutsideServices::Links() { return links.Get(); }
Haptics& OutsideServices::Vibration() { return vibration.Get(); }
ReviewService& OutsideServices::Review() { return review.Get(); }
ConsentService& OutsideServices::Consent() { return consent.Get(); }
DeviceSettings& OutsideServices::DeviceSettingsPage() { return deviceSettings.Get(); }

void OutsideServices::SetLinks(std::shared_ptr<LinkOpener> service) { links.Set(std::move(service)); }
void OutsideServices::SetVibration(std::shared_ptr<Haptics> service) { vibration.Set(std::move(service)); }
void OutsideServices::SetReview(std::shared_ptr<ReviewService> service) { review.Set(std::move(service)); }
void OutsideServices::SetConsent(std::shared_ptr<ConsentService> service) { consent.Set(std::move(service)); }
void OutsideServices::SetDeviceSettings(std::shared_ptr<DeviceSettings> service) { deviceSettings.Set(std::move(service)); }

}  // namespace Quillby::Sketchory
