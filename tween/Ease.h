// Easing curves: how a tween's fraction of time becomes its fraction of change. Pure
// functions of t in [0, 1]; no state, no engine. Every curve gives exactly 0 at t <= 0 and
// exactly 1 at t >= 1 (the overshooting ones may leave [0, 1] in between).
#pragma once

namespace tween {

// The index of each curve is stable: scenes store it as a number and a random index in
// 0 to EaseCount - 1 picks any curve.
//
//   index  curve        index  curve        index  curve
//    0     Linear
//    1     InSine        2     OutSine       3     InOutSine
//    4     InQuad        5     OutQuad       6     InOutQuad
//    7     InCubic       8     OutCubic      9     InOutCubic
//   10     InQuart      11     OutQuart     12     InOutQuart
//   13     InQuint      14     OutQuint     15     InOutQuint
//   16     InExpo       17     OutExpo      18     InOutExpo
//   19     InCirc       20     OutCirc      21     InOutCirc
//   22     InElastic    23     OutElastic   24     InOutElastic
//   25     InBack       26     OutBack      27     InOutBack
//   28     InBounce     29     OutBounce    30     InOutBounce
//   31     Flash        32     InFlash      33     OutFlash     34     InOutFlash
//
// In: slow start; Out: slow finish (Out(t) = 1 - In(1 - t)); InOut: In over the first
// half, Out over the second. Elastic overshoots and rings, Back overshoots once (by
// about 10 %), Bounce lands with decaying bounces. Flash blinks: the value swings between
// start and end seven times (start, end, start, ..., end) over the tween, evenly for
// Flash, quickening for InFlash, slowing down for OutFlash, both for InOutFlash.
enum class Ease : int {
    Linear = 0,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

inline constexpr int EaseCount = 35;

float Evaluate(Ease ease, float t);  // the eased fraction of change at time fraction t
Ease EaseFromIndex(int index);       // the table above; outside 0 to 34: Linear
const char* EaseName(Ease ease);     // "Linear", "InSine", ... as in the enum

}  // namespace tween
