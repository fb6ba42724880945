// The parental gate: its questions over many seeds, one tap deciding, the action running
// once and only after the right digit, nothing of an earlier question reaching a later
// one, the close button, the banner while it shows, and what disabling it completes.
#include <gtest/gtest.h>

#include <cstdio>

#include "ParentsWorld.h"
#include "game/services/Advertising.h"
#include "tween/Tweening.h"

using parentstest::ParentsWorld;

// Each seed gets a fresh world and only its first question is read, so the 3000 samples do not
// depend on each other. The seeds are fixed, so the tallies are the same on each run and the
// tolerances below cannot fail by chance.
TEST(ParentalControlTest, QuestionsOverManySeedsAndHowOftenOneFixedDigitPasses) {
    // Sums of a (2..4) + b (2..5): 12 equally likely pairs.
    const int pairsWithSum[10] = {0, 0, 0, 0, 1, 2, 3, 3, 2, 1};
    constexpr int kSeeds = 3000;
    int sumCount[10] = {};
    // Indexed by the addend itself: a reaches 4 and b reaches 5, so the low entries stay zero.
    int seenA[6] = {}, seenB[7] = {};
    for (uint32_t seed = 1; seed <= kSeeds; ++seed) {
        ParentsWorld w(seed);
        w.gate->OpenParentalControl([] {});
        const int a = std::stoi(w.gate->Q1->text), b = std::stoi(w.gate->Q2->text);
        // This must be an ASSERT: a and b index the tallies below, and a value out of range would
        // write past the arrays.
        ASSERT_TRUE(a >= 2 && a <= 4 && b >= 2 && b <= 5) << a << " + " << b;
        ASSERT_EQ(w.gate->CorrectAns, a + b);
        ++seenA[a], ++seenB[b], ++sumCount[a + b];
    }
    // An even draw gives each first addend about 1000 of 3000 seeds and each second addend about
    // 750. The floors of 750 and 600 leave room for chance but catch a value that is drawn too
    // rarely.
    for (int a = 2; a <= 4; ++a) EXPECT_GT(seenA[a], kSeeds / 4) << "first addend " << a << " comes up";
    for (int b = 2; b <= 5; ++b) EXPECT_GT(seenB[b], kSeeds / 5) << "second addend " << b << " comes up";
    std::string report = "one tap on a fixed digit passes:";
    for (int d = 0; d <= 9; ++d) {
        // For digit 6 the pairs are 2+4, 3+3 and 4+2, so the exact rate is 3/12 = 0.25, and the
        // measured share must lie between 0.22 and 0.28.
        const double measured = double(sumCount[d]) / kSeeds, exact = pairsWithSum[d] / 12.0;
        EXPECT_NEAR(measured, exact, 0.03) << "digit " << d;
        char line[48];
        std::snprintf(line, sizeof line, " %d: %.1f%%", d, 100.0 * measured);
        report += line;
    }
    for (int d = 0; d <= 3; ++d) EXPECT_EQ(sumCount[d], 0) << "digit " << d << " is always wrong";
    RecordProperty("fixed_digit_pass_rates", report);
    std::printf("%s (over %d seeds)\n", report.c_str(), kSeeds);
}

// The two waits bracket the animation: nothing has run after 18 frames (0.3 s), and all is done
// after 12 more (0.5 s).
TEST(ParentalControlTest, TheRightDigitRunsTheActionOnceAfterTheAnimation) {
    ParentsWorld w;
    EXPECT_EQ(Quillby::Sketchory::ParentalControl::Current(), w.gate);
    int ran = 0;
    w.gate->OpenParentalControl([&] { ++ran; });
    EXPECT_TRUE(w.panel->ActiveSelf());
    w.Tap(w.Sum());
    EXPECT_EQ(w.gate->UserAnswer->text, std::to_string(w.Sum()));
    for (auto* b : w.digits) EXPECT_FALSE(b->interactable) << "one tap decides";
    w.Tap(w.Sum());  // a second tap while the box grows does nothing
    w.Seconds(0.3f);
    EXPECT_EQ(ran, 0) << "not before the grow-and-shrink has finished";
    EXPECT_TRUE(w.panel->ActiveSelf());
    w.Seconds(0.2f);
    EXPECT_EQ(ran, 1);
    EXPECT_FALSE(w.panel->ActiveSelf());
    // A further second would show an ending that fires again on a later frame.
    w.Seconds(1.0f);
    EXPECT_EQ(ran, 1);
}

TEST(ParentalControlTest, EveryWrongDigitShakesAndClosesWithoutTheAction) {
    // The probe world is only there to learn the right digit for the default seed, so that the
    // loop can skip it.
    ParentsWorld probe;
    probe.gate->OpenParentalControl([] {});
    const int right = probe.Sum();
    for (int digit = 0; digit <= 9; ++digit) {
        if (digit == right) continue;
        ParentsWorld w;  // the same seed: the same question
        int ran = 0;
        w.gate->OpenParentalControl([&] { ++ran; });
        // If the same seed ever gave another question, the digit tapped next could be the right
        // one, so the case stops here.
        ASSERT_EQ(w.Sum(), right);
        w.Tap(digit);
        // Four swings of 0.2 s make 0.8 s: the panel must still show at 0.5 s and be gone at 1.0
        // s.
        w.Seconds(0.5f);
        EXPECT_TRUE(w.panel->ActiveSelf()) << "the shake takes four swings of 0.2 s";
        w.Seconds(0.5f);
        EXPECT_FALSE(w.panel->ActiveSelf()) << digit;
        EXPECT_EQ(ran, 0) << digit;
        // The next question works again.
        w.gate->OpenParentalControl([&] { ++ran; });
        for (auto* b : w.digits) EXPECT_TRUE(b->interactable);
        w.Tap(w.Sum());
        w.Seconds(0.5f);
        // Both questions add to the same counter, so exactly 1 also proves that the wrongly
        // answered question's action did not run late.
        EXPECT_EQ(ran, 1) << digit;
    }
}

// Opening again without an answer must replace the listeners, not add to them. With two per
// button, one tap would count for both questions.
TEST(ParentalControlTest, OnlyTheLatestQuestionAndActionCount) {
    ParentsWorld w;
    int first = 0, second = 0;
    w.gate->OpenParentalControl([&] { ++first; });
    w.gate->OpenParentalControl([&] { ++second; });
    for (auto* b : w.digits) EXPECT_EQ(b->onClick.ListenerCount(), 1u) << "earlier listeners are gone";
    w.Tap(w.Sum());
    w.Seconds(0.5f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    // A question replaced while its answer animates: the old animation ends nothing of the new one.
    int third = 0, fourth = 0;
    w.gate->OpenParentalControl([&] { ++third; });
    w.Tap(w.Sum());
    // Six frames in, the ending of the third question is still pending when the fourth one opens.
    w.Seconds(0.1f);
    w.gate->OpenParentalControl([&] { ++fourth; });
    // One second is well past the 0.5 s in which a right answer ends, so a leftover ending would
    // have closed the new panel or run an action by now.
    w.Seconds(1.0f);
    EXPECT_TRUE(w.panel->ActiveSelf()) << "the new question stays open";
    EXPECT_EQ(third + fourth, 0);
    // This tap only counts if the new question made the digits interactable again after the
    // earlier tap had locked them.
    w.Tap(w.Sum());
    w.Seconds(0.5f);
    EXPECT_EQ(fourth, 1);
    EXPECT_EQ(third, 0);
}

TEST(ParentalControlTest, CloseButtonRunsNothingAndTheBannerComesBackUnlessAPanelIsOpen) {
    using Quillby::Sketchory::Advertising;
    ParentsWorld w;
    int ran = 0;
    // The hide count is static and not tied to this world, so the test compares differences
    // instead of absolute numbers.
    const int hidesBefore = Advertising::BannerHides();
    w.gate->OpenParentalControl([&] { ++ran; });
    w.Frame();
    EXPECT_EQ(Advertising::BannerHides(), hidesBefore + 1) << "hidden at once";
    // 186 frames carry the clock past the last repeat at 3 s: one hide at once plus three repeats
    // make four.
    w.Seconds(3.1f);
    EXPECT_EQ(Advertising::BannerHides(), hidesBefore + 4) << "and again at 0.5, 1.5 and 3 s";
    w.gate->ClosePanel();
    EXPECT_FALSE(w.panel->ActiveSelf());
    EXPECT_TRUE(Advertising::BannerVisible()) << "no panel open: the banner shows again";
    w.Seconds(1.0f);
    EXPECT_EQ(ran, 0);

    // The settings are added only now, so the first half runs with no other panel that could hold
    // the banner back.
    Quillby::Core::Settings* settings = w.AddSettings();
    settings->SettingPanel->SetActive(true);
    w.gate->OpenParentalControl([&] { ++ran; });
    w.gate->ClosePanel();
    EXPECT_FALSE(Advertising::BannerVisible()) << "the settings panel is open: the banner stays away";
}

// The ending has to run inside SetEnabled itself, since no frame passes between that call and the
// checks.
TEST(ParentalControlTest, DisablingTheGateCompletesOnlyItsOwnAnimation) {
    ParentsWorld w;
    engine::Object* spinner = w.engine.CreateObject("Spinner");
    // With -1 loops this tween never finishes by itself. It would only become inactive if the gate
    // completed or killed tweens it does not own.
    tween::Tween endless = tween::LocalRotate(spinner->GetTransform(), {0, 0, 90}, 1.0f).SetLoops(-1, tween::LoopType::Incremental);
    int ran = 0;
    w.gate->OpenParentalControl([&] { ++ran; });
    w.Tap(w.Sum());
    w.Frame();
    w.gate->SetEnabled(false);
    EXPECT_EQ(ran, 1) << "the right answer's ending runs at once";
    EXPECT_FALSE(w.panel->ActiveSelf());
    for (auto* b : w.digits) EXPECT_TRUE(b->interactable);
    EXPECT_TRUE(endless.IsActive()) << "other animations of the game keep running";
}
