// The rate-us star row and its button action. RateUs (global namespace) sits on the
// rate-us panel: a tap on star n lights stars 0 to n, records "rate_us_stars", and five
// frame durations later leads one to three stars to the gated feedback mail and four or
// five to the in-app review; 0.2 s after that the panel hides. Quillby::Sketchory::RateUs
// opens the rate-us panel from a scene's button.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Image.h"

class RateUs : public engine::ComponentOf<RateUs> {
public:
    std::shared_ptr<engine::Texture> offStar, onStar;
    std::vector<engine::Ref<engine::Image>> stars;  // left to right

    void OnClick(int starID);  // 0 to 4

protected:
    void OnEnable() override;

private:
    engine::Routine AfterRating(int starID);
    void Show(int lit);
};

namespace Quillby::Sketchory {

class RateUs : public engine::ComponentOf<RateUs> {
public:
    void OnClickRateUs();  // the overlay's rate-us panel, without counting
};

}  // namespace Quillby::Sketchory
