// Easing curves: pinned ends for every index, smoothness, the In/Out mirror and InOut
// halves, the stable index table, and a few values known from the formulas.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tween/Ease.h"

using namespace tween;

namespace {

// The families in index order: In at 1 + 3f, Out at 2 + 3f, InOut at 3 + 3f.
constexpr int kFamilies = 10;
Ease In(int family) { return EaseFromIndex(1 + 3 * family); }
Ease Out(int family) { return EaseFromIndex(2 + 3 * family); }
Ease InOut(int family) { return EaseFromIndex(3 + 3 * family); }

}  // namespace

TEST(Ease, EveryIndexStartsAtZeroEndsAtOneAndHasNoJumps) {
    for (int i = 0; i < EaseCount; ++i) {
        Ease e = EaseFromIndex(i);
        SCOPED_TRACE(EaseName(e));
        EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
        EXPECT_EQ(Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(e, 2.0f), 1.0f);
        // The formulas themselves run into the pinned ends (the pin hides no gap) ...
        EXPECT_NEAR(Evaluate(e, 1e-6f), 0.0f, 0.01f);
        EXPECT_NEAR(Evaluate(e, 1.0f - 1e-6f), 1.0f, 0.01f);
        // ... and nowhere jump: a thousandth of the time moves the value by little.
        float worst = 0.0f;
        for (int k = 0; k < 1000; ++k) {
            float a = Evaluate(e, k / 1000.0f), b = Evaluate(e, (k + 1) / 1000.0f);
            worst = std::max(worst, std::abs(b - a));
        }
        EXPECT_LT(worst, 0.05f);
    }
}

TEST(Ease, OutMirrorsInAndInOutIsMadeOfBothHalves) {
    for (int f = 0; f < kFamilies; ++f) {
        SCOPED_TRACE(EaseName(In(f)));
        for (int k = 0; k <= 100; ++k) {
            float t = k / 100.0f;
            EXPECT_NEAR(Evaluate(Out(f), t), 1.0f - Evaluate(In(f), 1.0f - t), 1e-5f) << "t=" << t;
        }
        // Elastic and Back use a longer period and a larger overshoot for InOut.
        std::string name = EaseName(In(f));
        if (name == "InElastic" || name == "InBack") continue;
        for (int k = 0; k <= 100; ++k) {
            float t = k / 100.0f;
            float expected = t < 0.5f ? Evaluate(In(f), 2 * t) / 2 : (1 + Evaluate(Out(f), 2 * t - 1)) / 2;
            EXPECT_NEAR(Evaluate(InOut(f), t), expected, 1e-5f) << "t=" << t;
        }
    }
}

TEST(Ease, IndexTableIsStable) {
    struct Row {
        int index;
        const char* name;
    };
    for (Row row : {Row{0, "Linear"}, Row{1, "InSine"}, Row{6, "InOutQuad"}, Row{9, "InOutCubic"},
                    Row{16, "InExpo"}, Row{22, "InElastic"}, Row{27, "InOutBack"}, Row{29, "OutBounce"},
                    Row{31, "Flash"}, Row{34, "InOutFlash"}}) {
        EXPECT_STREQ(EaseName(EaseFromIndex(row.index)), row.name) << row.index;
        EXPECT_EQ(int(EaseFromIndex(row.index)), row.index);
    }
    EXPECT_EQ(EaseFromIndex(-1), Ease::Linear);
    EXPECT_EQ(EaseFromIndex(EaseCount), Ease::Linear);
}

TEST(Ease, KnownValues) {
    struct Row {
        Ease ease;
        float t;
        float expected;
    };
    const float pi = 3.14159265f;
    for (Row row : {
             Row{Ease::Linear, 0.3f, 0.3f},
             Row{Ease::InQuad, 0.5f, 0.25f},
             Row{Ease::OutQuad, 0.25f, 0.4375f},                  // 1 - 0.75^2
             Row{Ease::InOutCubic, 0.25f, 0.0625f},               // 4 t^3
             Row{Ease::InSine, 0.5f, 1.0f - std::cos(pi / 4)},
             Row{Ease::InExpo, 0.5f, 0.03125f},                   // 2^-5
             Row{Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
             Row{Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},  // dips below 0
             Row{Ease::OutBounce, 0.2f, 7.5625f * 0.04f},          // still on the first arc
             Row{Ease::OutBounce, 0.5f, 0.765625f},               // second arc, peak 0.75 just passed
             Row{Ease::InOutElastic, 0.5f, 0.5f},
             Row{Ease::Flash, 1.0f / 7, 1.0f},                    // first swing reaches the end
             Row{Ease::Flash, 2.0f / 7, 0.0f},                    // and is back at the start
         }) {
        EXPECT_NEAR(Evaluate(row.ease, row.t), row.expected, 1e-5f) << EaseName(row.ease) << " at " << row.t;
    }
}
