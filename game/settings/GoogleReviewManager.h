// The in-app review: prepared once per run (LoadReview), shown at most once per run
// (ShowRateUs). Without a prepared review, ShowRateUs falls back to the store page behind
// the parental gate. The review client is the outside service of OutsideServices (the
// desktop's answers "not available"). Lives on the service object, so it outlasts scenes.
#pragma once
#include "engine/core/Component.h"
#include "game/services/OutsideServices.h"

class GoogleReviewManager : public engine::ComponentOf<GoogleReviewManager> {
public:
    Quillby::Sketchory::ReviewService* _reviewManager = nullptr;
    bool _playReviewInfo = false;  // a prepared review request
    bool reviewRoutine = false;    // a preparation has started and not succeeded

    void LoadReview();
    void ShowRateUs();

    // The service object's manager, added (and LoadReview started) on first use; null
    // without a running engine.
    static GoogleReviewManager* OfServices();
};
