#include "engine/core/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using engine::FramePacer;
using engine::InputWaiting;

TEST(FramePacerTest, WaitsARefreshUnlessInputIsWaiting) {
    const FramePacer pacer{0.016};
    struct Case {
        double lastStart, now;
        InputWaiting waiting;
        double wait;
    } cases[] = {
        {1.000, 1.004, InputWaiting::Nothing, 0.012},  // idle: the rest of the refresh
        {1.000, 1.004, InputWaiting::Motion, 0.004},   // motion: half a refresh after the last start
        {1.000, 1.010, InputWaiting::Motion, 0.0},     // ... which has passed
        {1.000, 1.001, InputWaiting::Press, 0.0},      // a press starts the frame at once
        {1.000, 1.030, InputWaiting::Nothing, 0.0},    // a late frame is followed at once, not caught up
        {1.000, 0.990, InputWaiting::Nothing, 0.016},  // a clock read before the start waits one refresh at most
    };
    for (const Case& c : cases)
        EXPECT_NEAR(pacer.Wait(c.lastStart, c.now, c.waiting), c.wait, 1e-9)
            << "last start " << c.lastStart << ", now " << c.now << ", waiting " << int(c.waiting);
}

}  // namespace
