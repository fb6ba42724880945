// The outside services the parents' side reaches, each behind a small interface so that
// every platform supplies its own: opening a web page, the store page or the mail client
// (LinkOpener), vibration (Haptics), the in-app review (ReviewService), the consent form
// (ConsentService) and the device's settings page for this game (DeviceSettings). The
// defaults are the desktop's stand-ins: no link opener until the app installs the
// platform's, no vibration until it installs the platform's, and review, consent and
// device settings answering "not available" (callers then run their fallbacks).
// Main thread only.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace Quillby::Sketchory {

class LinkOpener {
public:
    virtual ~LinkOpener() = default;
    virtual bool Open(const std::string& url) = 0;  // false when it could not be handed on
};

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual bool Pulse(float strength, int milliseconds) = 0;  // false: no device to vibrate
};

class ReviewService {
public:
    virtual ~ReviewService() = default;
    // Prepares a review flow; `done` gets "" on success or the error's name.
    virtual void RequestReviewFlow(std::function<void(const std::string& error)> done) = 0;
    // Shows the prepared flow; `done` runs when the platform says it has finished.
    virtual void LaunchReviewFlow(std::function<void()> done) = 0;
};

class ConsentService {
public:
    virtual ~ConsentService() = default;
    virtual void ShowForm() = 0;  // the service decides whether anything shows
};

class DeviceSettings {
public:
    virtual ~DeviceSettings() = default;
    virtual bool Available() const = 0;          // the platform has such a page
    virtual bool OpenApplicationDetails() = 0;  // false when the platform has no such page
};

struct OutsideServices {
    static LinkOpener& Links();
    static Haptics& Vibration();
    static ReviewService& Review();
    static ConsentService& Consent();
    static DeviceSettings& DeviceSettingsPage();

    // Null puts the desktop's stand-in back.
    static void SetLinks(std::shared_ptr<LinkOpener> service);
    static void SetVibration(std::shared_ptr<Haptics> service);
    static void SetReview(std::shared_ptr<ReviewService> service);
    static void SetConsent(std::shared_ptr<ConsentService> service);
    static void SetDeviceSettings(std::shared_ptr<DeviceSettings> service);
};

// A LinkOpener over a function (the platform's URL opener, a test's recorder).
class FunctionLinkOpener : public LinkOpener {
public:
    explicit FunctionLinkOpener(std::function<bool(const std::string&)> open) : open(std::move(open)) {}
    bool Open(const std::string& url) override { return open && open(url); }

private:
    std::function<bool(const std::string&)> open;
};

// Haptics over a function (the platform's rumble).
class FunctionHaptics : public Haptics {
public:
    explicit FunctionHaptics(std::function<bool(float, int)> pulse) : pulse(std::move(pulse)) {}
    bool Pulse(float strength, int milliseconds) override { return pulse && pulse(strength, milliseconds); }

private:
    std::function<bool(float, int)> pulse;
};

}  // namespace Quillby::Sketchory
