/*
 * These scripts fit the layout to the device. Enabling a CanvasMatchwidth looks up its scaler and
 * sets the match from the screen size, and the two tablet setters overwrite that value later. The
 * hand and grid scripts work alone.
 */
#include "game/ui/CanvasMatchwidth.h"

#include <cmath>

#include "engine/core/SystemInfo.h"
#include "engine/gfx/Screen.h"
#include "game/flow/ScreenFit.h"

namespace daubly {

float CanvasMatchwidth::ScreenAspect() {
    const double a = double(engine::Screen::Width()) / double(engine::Screen::Height());
    // 2340 by 1080 gives 2.1667, which becomes 217 and returns as 2.17.
    return float(std::nearbyint(a * 100.0) / 100.0);  // the default rounding mode: halves to even
}

void CanvasMatchwidth::OnEnable() {
    canvas = GetObject().GetComponent<engine::CanvasScaler>();
    // The same rule as the screen-fit component of the other screens.
    if (canvas) canvas->matchWidthOrHeight = MatchWidth::MatchFor(engine::Screen::Width(), engine::Screen::Height());
}

void CanvasMatchwidth::setCanvasMatchWidth0() {
    // The scaler is null until OnEnable finds one, so an earlier call changes nothing.
    if (IsTablet && canvas) canvas->matchWidthOrHeight = 0;
}

void CanvasMatchwidth::setCanvasMatchWidth1() {
    if (IsTablet && canvas) canvas->matchWidthOrHeight = 1;
}

}  // namespace daubly

float gridholderSize::ScaleFor(const std::string& platform) {
    return platform == "iOS" || platform == "OSXEditor" ? 1.0f : 0.91f;
}

void gridholderSize::Start() {
    const float s = ScaleFor(engine::SystemInfo::Platform());
    GetTransform().SetLocalScale({s, s, 1});
}

void setHandActiveFalse::setActiveFalseHand() { GetObject().SetActive(false); }
