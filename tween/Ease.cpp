// The easing curves of Ease.h, written as plain formulas of t. Evaluated in double so the
// steep ends of Expo and Elastic keep their precision; the ends are pinned to 0 and 1 in
// one place (Evaluate) rather than trusted to each formula's rounding.
#include "tween/Ease.h"

#include <cmath>

namespace tween {
namespace {

constexpr double kPi = 3.14159265358979323846;

double Power(double t, int n) {
    double r = 1.0;
    for (int i = 0; i < n; ++i) r *= t;
    return r;
}

// The polynomial families differ only in their exponent.
double InPow(double t, int n) { return Power(t, n); }
double OutPow(double t, int n) { return 1.0 - Power(1.0 - t, n); }
double InOutPow(double t, int n) {
    return t < 0.5 ? Power(2.0 * t, n) / 2.0 : 1.0 - Power(2.0 - 2.0 * t, n) / 2.0;
}

double InExpo(double t) { return std::pow(2.0, 10.0 * t - 10.0); }
double OutExpo(double t) { return 1.0 - std::pow(2.0, -10.0 * t); }
double InOutExpo(double t) {
    return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, 10.0 - 20.0 * t)) / 2.0;
}

double InCirc(double t) { return 1.0 - std::sqrt(1.0 - t * t); }
double OutCirc(double t) { return std::sqrt(1.0 - (t - 1.0) * (t - 1.0)); }
double InOutCirc(double t) {
    return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                   : (std::sqrt(1.0 - (2.0 - 2.0 * t) * (2.0 - 2.0 * t)) + 1.0) / 2.0;
}

// Elastic: an exponentially growing (In) or decaying (Out) sine with a period of 0.3.
constexpr double kElasticStep = 2.0 * kPi / 3.0;
constexpr double kElasticStepInOut = 2.0 * kPi / 4.5;
double InElastic(double t) { return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * kElasticStep); }
double OutElastic(double t) { return std::pow(2.0, -10.0 * t) * std::sin((10.0 * t - 0.75) * kElasticStep) + 1.0; }
double InOutElastic(double t) {
    double s = std::sin((20.0 * t - 11.125) * kElasticStepInOut);
    return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) * s) / 2.0 : std::pow(2.0, 10.0 - 20.0 * t) * s / 2.0 + 1.0;
}

// Back: a cubic that dips below 0 by about 10 % before it rises.
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;
double InBack(double t) { return (kBack + 1.0) * t * t * t - kBack * t * t; }
double OutBack(double t) {
    double u = t - 1.0;
    return 1.0 + (kBack + 1.0) * u * u * u + kBack * u * u;
}
double InOutBack(double t) {
    if (t < 0.5) {
        double u = 2.0 * t;
        return u * u * ((kBackInOut + 1.0) * u - kBackInOut) / 2.0;
    }
    double u = 2.0 * t - 2.0;
    return (u * u * ((kBackInOut + 1.0) * u + kBackInOut) + 2.0) / 2.0;
}

// Bounce: four parabolic arcs whose peaks fall to 0.75, 0.9375 and 0.984375.
double OutBounce(double t) {
    constexpr double n = 7.5625, d = 2.75;
    if (t < 1.0 / d) return n * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return n * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return n * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return n * t * t + 0.984375;
}
double InBounce(double t) { return 1.0 - OutBounce(1.0 - t); }
double InOutBounce(double t) {
    return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
}

// Flash: a triangle wave of an odd number of half swings, so it ends on 1; the other
// three play the same wave over a quickening, slowing or both time line.
constexpr int kFlashHalfSwings = 7;
double Blink(double u) {
    double s = u * kFlashHalfSwings;
    double k = std::floor(s);
    double f = s - k;
    return (int(k) % 2 == 0) ? f : 1.0 - f;
}

double Curve(Ease ease, double t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0 - std::cos(t * kPi / 2.0);
        case Ease::OutSine: return std::sin(t * kPi / 2.0);
        case Ease::InOutSine: return (1.0 - std::cos(kPi * t)) / 2.0;
        case Ease::InQuad: return InPow(t, 2);
        case Ease::OutQuad: return OutPow(t, 2);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        case Ease::InExpo: return InExpo(t);
        case Ease::OutExpo: return OutExpo(t);
        case Ease::InOutExpo: return InOutExpo(t);
        case Ease::InCirc: return InCirc(t);
        case Ease::OutCirc: return OutCirc(t);
        case Ease::InOutCirc: return InOutCirc(t);
        case Ease::InElastic: return InElastic(t);
        case Ease::OutElastic: return OutElastic(t);
        case Ease::InOutElastic: return InOutElastic(t);
        case Ease::InBack: return InBack(t);
        case Ease::OutBack: return OutBack(t);
        case Ease::InOutBack: return InOutBack(t);
        case Ease::InBounce: return InBounce(t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return InOutBounce(t);
        case Ease::Flash: return Blink(t);
        case Ease::InFlash: return Blink(InPow(t, 2));
        case Ease::OutFlash: return Blink(OutPow(t, 2));
        case Ease::InOutFlash: return Blink(InOutPow(t, 2));
    }
    return t;
}

constexpr const char* kNames[EaseCount] = {
    "Linear",
    "InSine", "OutSine", "InOutSine",
    "InQuad", "OutQuad", "InOutQuad",
    "InCubic", "OutCubic", "InOutCubic",
    "InQuart", "OutQuart", "InOutQuart",
    "InQuint", "OutQuint", "InOutQuint",
    "InExpo", "OutExpo", "InOutExpo",
    "InCirc", "OutCirc", "InOutCirc",
    "InElastic", "OutElastic", "InOutElastic",
    "InBack", "OutBack", "InOutBack",
    "InBounce", "OutBounce", "InOutBounce",
    "Flash", "InFlash", "OutFlash", "InOutFlash",
};

}  // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    return float(Curve(ease, double(t)));
}

Ease EaseFromIndex(int index) {
    return (index >= 0 && index < EaseCount) ? Ease(index) : Ease::Linear;
}

const char* EaseName(Ease ease) {
    int i = int(ease);
    return (i >= 0 && i < EaseCount) ? kNames[i] : "Linear";
}

}  // namespace tween
