/*
 * Prepares a review ahead of time and shows it on request, or else opens the store page through
 * the parental gate. OfServices finds or adds the manager and starts the preparation; ShowRateUs
 * uses the review only if the answer has arrived by then.
 */
#include "game/settings/GoogleReviewManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/flow/ServiceManager.h"
#include "game/settings/ParentalControl.h"
#include "game/settings/Settings.h"

void GoogleReviewManager::LoadReview() {
    if (_playReviewInfo || reviewRoutine) return;
    // Set before the request because the service may answer inside the call; set afterwards, it
    // would overwrite the callback's reset.
    reviewRoutine = true;
    _reviewManager = &Quillby::Sketchory::OutsideServices::Review();
    // The answer may come after this component is gone, so the callback holds a reference it can
    // test instead of this.
    engine::Ref<GoogleReviewManager> self = this;
    _reviewManager->RequestReviewFlow([self](const std::string& error) {
        GoogleReviewManager* manager = self.Get();
        if (!manager) return;
        if (!error.empty()) {
            // The handle stays: no second preparation during this run.
            engine::Log::Info("review error " + error);
            return;
        }
        manager->_playReviewInfo = true;
        manager->reviewRoutine = false;
    });
}

void GoogleReviewManager::ShowRateUs() {
    if (_playReviewInfo && _reviewManager) {
        engine::Ref<GoogleReviewManager> self = this;
        _reviewManager->LaunchReviewFlow([self] {
            if (GoogleReviewManager* manager = self.Get()) manager->_playReviewInfo = false;
        });
        return;
    }
    if (auto* gate = Quillby::Sketchory::ParentalControl::Current())
        gate->OpenParentalControl([] { Quillby::Core::Settings::OpenStorePage(); });
}

GoogleReviewManager* GoogleReviewManager::OfServices() {
    auto* services = Quillby::Sketchory::ServiceManager::instance();
    if (!services) return nullptr;
    if (auto* manager = services->GetObject().GetComponent<GoogleReviewManager>()) return manager;
    // Only a newly added manager starts a preparation; later calls return above.
    auto* manager = services->GetObject().AddComponent<GoogleReviewManager>();
    manager->LoadReview();
    return manager;
}
