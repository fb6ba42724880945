// Layout adjustments for the screen's shape. CanvasMatchwidth sets its canvas scaler to
// follow the screen's height on wide screens (width / height, rounded to two decimals,
// of 1.9 or more) and its width otherwise; two scene-bound operations force either on
// tablets. gridholderSize shrinks its object to 0.91 except on iOS, on its first frame.
// setHandActiveFalse hides its object when the hand animation ends.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/CanvasScaler.h"

namespace daubly {

class CanvasMatchwidth : public engine::ComponentOf<CanvasMatchwidth> {
public:
    bool IsGameplayScene = false;             // not read
    engine::CanvasScaler* canvas = nullptr;   // its own, taken when enabled
    bool IsTablet = false;
    bool IsChanged = false;                   // not read
    std::vector<engine::Object*> positionsToChangeForSafeArea;  // not read

    static float ScreenAspect();  // width / height rounded to 2 decimals, halves to even
    void setCanvasMatchWidth0();
    void setCanvasMatchWidth1();

protected:
    void OnEnable() override;
};

}  // namespace daubly

class gridholderSize : public engine::ComponentOf<gridholderSize> {
public:
    static float ScaleFor(const std::string& platform);  // 1 on iOS and the macOS editor, else 0.91

protected:
    void Start() override;
};

class setHandActiveFalse : public engine::ComponentOf<setHandActiveFalse> {
public:
    void setActiveFalseHand();
};
