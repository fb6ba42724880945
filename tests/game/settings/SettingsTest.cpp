// The settings panel's behaviour: the privacy notice and consent, opening through the
// gate with the music lowered, the switches, the rate-us offers and star row, the review
// fallback, the links (gated and not) and the feedback mail's escaping.
#include <gtest/gtest.h>

#include "ParentsWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/services/Advertising.h"
#include "game/services/ServiceLinks.h"
#include "game/settings/GoogleReviewManager.h"
#include "game/settings/RateUs.h"
#include "game/settings/ToggleButtonScript.h"

using parentstest::ParentsWorld;
using Quillby::Core::Settings;
using Quillby::Sketchory::OutsideServices;
using Quillby::Sketchory::ServiceLinks;

namespace {
// Only counts the requests for the form, so a test can tell whether the consent step was reached
// and how often.
struct CountingConsent : Quillby::Sketchory::ConsentService {
    int forms = 0;
    void ShowForm() override { ++forms; }
};

// Both calls answer before they return, so no waiting is needed. An empty string reports success
// and any other text an error, so succeed must be set before the flow is requested.
struct PreparedReview : Quillby::Sketchory::ReviewService {
    bool succeed = true;
    int launched = 0;
    void RequestReviewFlow(std::function<void(const std::string&)> done) override { done(succeed ? "" : "not available"); }
    void LaunchReviewFlow(std::function<void()> done) override {
        ++launched;
        done();
    }
};

// Each address is different, so a recorded link shows which action opened it.
ServiceLinks TestLinks() {
    ServiceLinks l;
    l.privacyPolicy = "https://maker.test/privacy";
    l.termsOfUse = "https://maker.test/terms";
    l.childrenPolicy = "https://maker.test/children";
    l.storePage = "https://maker.test/store";
    l.videoChannel = "https://maker.test/videos";
    l.feedbackMail = "feedback@maker.test";
    return l;
}

// The base constructor has run by now, so the engine and the gate exist. Consent and links are in
// place before a test can call AddSettings, whose first frame may already show the consent form.
struct SettingsWorld : ParentsWorld {
    SettingsWorld() {
        consent = std::make_shared<CountingConsent>();
        OutsideServices::SetConsent(consent);
        ServiceLinks::Install(TestLinks());
    }
    ~SettingsWorld() {
        OutsideServices::SetConsent(nullptr);
        // The constructor sets no review service, but the star test does. Clearing it here keeps
        // it from reaching the next world.
        OutsideServices::SetReview(nullptr);
        ServiceLinks::Install({});
    }
    // A chosen-character holder playing music.
    engine::AudioSource* Music() {
        engine::Object* o = engine.CreateObject("SelectedCharacter");
        auto* source = o->AddComponent<engine::AudioSource>();
        auto* holder = o->AddComponent<Quillby::Sketchory::SelectedCharacter>();
        holder->BgAudioSource = source;
        // 80000 samples at 8000 per second last ten seconds, longer than the switch test runs, so
        // the song cannot simply end there. 0.47 is the volume that must come back after the
        // settings close.
        holder->PlayCharAudio(engine::AudioClip::FromSamples("song", 8000, 1, std::vector<int16_t>(80000, 3000)), true, 0.47f);
        return source;
    }
    void Answer(bool right) {
        // A wrong digit is the sum plus one, except for 9, where 10 would have no button and 8 is
        // used. A sum of 6 taps 7.
        Tap(right ? Sum() : (Sum() == 9 ? 8 : Sum() + 1));
        // One second covers both endings: the right answer's, done within 0.5 s, and the 0.8 s
        // shake.
        Seconds(1.0f);
    }
    std::shared_ptr<CountingConsent> consent;
};
}  // namespace

// Both overlays live in the same engine and so share its stored preferences. That is how the
// second one knows that the notice was accepted.
TEST(SettingsTest, PrivacyNoticeOnFirstRunThenTheConsentForm) {
    SettingsWorld w;
    Settings* first = w.AddSettings();
    EXPECT_EQ(Settings::Current(), first);
    EXPECT_EQ(Quillby::Sketchory::ServiceManager::instance()->settings.Get(), first) << "stored in the service object";
    EXPECT_TRUE(first->PrivacyPopUp->ActiveSelf());
    EXPECT_EQ(w.sink->Count("Privacy_popup_shown"), 1);
    EXPECT_EQ(w.consent->forms, 0);

    first->ClickPrivacyBtn();
    // The link is recorded without any call to Answer, which proves that it bypasses the gate.
    EXPECT_EQ(w.opened, std::vector<std::string>{"https://maker.test/privacy"}) << "the notice's links need no gate";
    EXPECT_EQ(w.sink->Count("Privacy_link_tapped"), 1);

    first->AcceptPrivacy();
    EXPECT_EQ(w.engine.Prefs().GetInt("AcceptPrivacy"), 1);
    EXPECT_EQ(w.sink->Count("Privacy_popup_closed"), 1);
    EXPECT_EQ(w.consent->forms, 1);
    EXPECT_FALSE(first->PrivacyPopUp->ActiveSelf());

    // The newest settings object becomes the current one although the first still exists. The
    // notice count stays at 1 while the form count rises to 2.
    Settings* later = w.AddSettings();  // the next scene's overlay
    EXPECT_EQ(Settings::Current(), later);
    EXPECT_FALSE(later->PrivacyPopUp->ActiveSelf());
    EXPECT_EQ(w.sink->Count("Privacy_popup_shown"), 1);
    EXPECT_EQ(w.consent->forms, 2) << "straight to the consent form";
}

// The music is lowered when the gate is asked for, not when the panel opens, so a wrong answer
// leaves it at 0.2 with the panel shut. Only closing the settings brings 0.47 back.
TEST(SettingsTest, OpeningThroughTheGateLowersTheMusicAndAWrongAnswerKeepsItShut) {
    SettingsWorld w;
    engine::AudioSource* music = w.Music();
    Settings* s = w.AddSettings();
    s->OpenPanel();
    w.Answer(false);
    EXPECT_FALSE(s->SettingPanel->ActiveSelf());
    EXPECT_NEAR(music->Volume(), 0.2f, 1e-4f) << "the music stays low after a failed gate";

    s->OpenPanel();
    w.Answer(true);
    EXPECT_TRUE(s->SettingPanel->ActiveSelf());
    // The gate has closed by now, so it is the open settings panel that keeps the banner away.
    EXPECT_FALSE(Quillby::Sketchory::Advertising::BannerVisible());

    s->ClosePanel();
    // The checks wait 0.6 s, by which time the panel must be hidden and the volume fully back.
    w.Seconds(0.6f);
    EXPECT_FALSE(s->SettingPanel->ActiveSelf());
    EXPECT_NEAR(music->Volume(), 0.47f, 1e-4f);
    EXPECT_TRUE(Quillby::Sketchory::Advertising::BannerVisible());
}

// The stored value is inverted: 0 means on and 1 means off, so a missing entry can count as on.
// The knob rests at x = 12 when on and at -12 when off.
TEST(SettingsTest, SwitchesStoreTheirStateMoveTheKnobAndTheMusicStopsAtOnce) {
    SettingsWorld w;
    engine::AudioSource* music = w.Music();
    ASSERT_TRUE(music->IsPlaying());
    struct Case {
        SettingsButtonType type;
        const char* key;
    };
    for (const Case c : {Case{SettingsButtonType::Music_Btn, "MusicState"}, Case{SettingsButtonType::Sound_Btn, "SoundState"},
                         Case{SettingsButtonType::Haptics_btn, "HapticsState"}}) {
        engine::Object* o = w.engine.CreateObject(c.key);
        o->SetActive(false);  // configured, then enabled, as a scene builds it
        o->AddComponent<engine::RectTransform>();
        engine::Object* knobObject = w.engine.CreateObject("knob");
        knobObject->SetParent(o, false);
        auto* knob = knobObject->AddComponent<engine::RectTransform>();
        auto* script = o->AddComponent<ToggleButtonScript>();
        script->buttonType = c.type;
        // Type and knob are set while the object is inactive, so the script already has them when
        // it is enabled on the next line.
        script->handle = knob;
        o->SetActive(true);
        w.Seconds(0.6f);
        EXPECT_NEAR(knob->AnchoredPosition().x, 12.0f, 1e-3f) << c.key << ": on at first";

        script->OnButtonClickResponse();
        // The preference must be written during the click itself, as no frame has passed yet.
        EXPECT_EQ(w.engine.Prefs().GetInt(c.key), 1) << c.key;
        if (c.type == SettingsButtonType::Music_Btn) EXPECT_FALSE(music->IsPlaying()) << "music off at once";
        // After 15 frames the knob must not have arrived, and after 18 more (0.55 s in all) it
        // must be at rest, so a jump and a glide that is too slow both fail.
        w.Seconds(0.25f);
        EXPECT_GT(knob->AnchoredPosition().x, -12.0f) << c.key << ": the knob glides";
        w.Seconds(0.3f);
        EXPECT_NEAR(knob->AnchoredPosition().x, -12.0f, 1e-3f) << c.key;

        script->OnButtonClickResponse();
        EXPECT_EQ(w.engine.Prefs().GetInt(c.key), 0) << c.key;
        w.Seconds(0.6f);
        EXPECT_NEAR(knob->AnchoredPosition().x, 12.0f, 1e-3f) << c.key;
    }
    // The music case runs first and ends switched on, so a sound or haptics switch that stopped
    // the music would show up here.
    EXPECT_TRUE(music->IsPlaying()) << "music back on; sound and haptics never touched it";
}

// The stored counter goes 1, 2, 0, 1, 2, 0 over the six offers, and the panel opens each time it
// wraps to 0.
TEST(SettingsTest, RateUsOfferedOnEveryThirdOfferUntilRated) {
    SettingsWorld w;
    Settings* s = w.AddSettings();
    const bool shown[] = {false, false, true, false, false, true};
    for (int offer = 0; offer < 6; ++offer) {
        // Hidden before each offer, so that the state checked afterwards comes from this offer
        // alone.
        s->RateUsPanel->SetActive(false);
        s->OpenRateUsPanel();
        EXPECT_EQ(s->RateUsPanel->ActiveSelf(), shown[offer]) << "offer " << offer + 1;
        EXPECT_EQ(w.engine.Prefs().GetInt("RateUsCount"), (offer + 1) % 3) << "offer " << offer + 1;
    }
    s->OnlickRateUs();
    EXPECT_EQ(w.sink->Count("Parents_popup_shown"), 1);
    // Reads the latest event, so the gate's report must be the last thing that the click logged.
    EXPECT_EQ(w.sink->events.back().Text("reason"), "rate");
    EXPECT_TRUE(w.opened.empty()) << "the store page waits for the gate";
    w.Answer(true);
    EXPECT_EQ(w.opened, std::vector<std::string>{"https://maker.test/store"});
    EXPECT_EQ(w.engine.Prefs().GetInt("AlreadyRate"), 12);
    // The counter stands at 0, so three more offers make a full cycle and the third would have
    // opened the panel. The sixth offer had left it open, so it must also have been closed since.
    for (int offer = 0; offer < 3; ++offer) {
        s->OpenRateUsPanel();
        EXPECT_FALSE(s->RateUsPanel->ActiveSelf()) << "rated: never offered again";
    }
}

// Stars count from 0: the first three lead to the mail, the last two to the review. When no review
// could be prepared, the store page takes its place. Mail and store page wait for the gate, but
// the review starts without it.
TEST(SettingsTest, StarsLeadToTheGatedMailOrTheReview) {
    struct Case {
        int star;
        bool reviewPrepared;
        const char* opened;  // after the right answer; "" when nothing is opened
        int reviews;
    };
    const Case cases[] = {
        {0, true, "mailto:", 0}, {1, true, "mailto:", 0}, {2, false, "mailto:", 0},
        {3, true, "", 1},        {4, true, "", 1},        {4, false, "https://maker.test/store", 0},
    };
    for (const Case& c : cases) {
        SettingsWorld w;
        auto review = std::make_shared<PreparedReview>();
        // Set before OfServices below, because the fake reads this flag at the moment the review
        // is requested.
        review->succeed = c.reviewPrepared;
        OutsideServices::SetReview(review);
        Settings* s = w.AddSettings();
        s->RateUsPanel->SetActive(true);
        auto* row = s->RateUsPanel->AddComponent<RateUs>();
        row->onStar = engine::Texture::Create(2, 2);
        row->offStar = engine::Texture::Create(2, 2);
        for (int i = 0; i < 5; ++i) {
            engine::Object* star = w.engine.CreateObject("star");
            row->stars.push_back(star->AddComponent<engine::Image>());
        }
        GoogleReviewManager::OfServices();  // prepared (or refused) as the service object starts
        w.Frame();
        // The clicked star and all before it light up: star 2 sets the first three sprites to
        // onStar and reports "3".
        row->OnClick(c.star);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(row->stars[size_t(i)]->sprite->texture, i <= c.star ? row->onStar : row->offStar) << c.star;
        EXPECT_EQ(w.sink->events.back().name, "rate_us_stars");
        EXPECT_EQ(w.sink->events.back().Text("starscount"), std::to_string(c.star + 1));
        w.Seconds(0.5f);
        EXPECT_FALSE(s->RateUsPanel->ActiveSelf()) << "the row hides after 0.2 s";
        EXPECT_EQ(review->launched, c.reviews) << c.star;
        EXPECT_TRUE(w.opened.empty()) << "nothing leaves the game before the gate";
        // A launched review opens no link, so only the other cases have a gate to answer.
        if (c.reviews == 0) {
            EXPECT_TRUE(w.panel->ActiveSelf()) << c.star << ": the gate asks";
            w.Answer(true);
            ASSERT_EQ(w.opened.size(), 1u) << c.star;
            // rfind with position 0 only matches at the very start, so this is a prefix test. The
            // mail link goes on after "mailto:" with address and subject.
            EXPECT_EQ(w.opened[0].rfind(c.opened, 0), 0u) << w.opened[0];
        }
    }
}

// Each action is a pointer to a Settings method, so one loop covers all three links. The mail's
// subject is built from the product name and version in ParentsWorld::Config, percent-escaped.
TEST(SettingsTest, GatedLinksOpenOnlyAfterTheRightAnswer) {
    struct Case {
        void (Settings::*action)();
        const char* url;
    };
    const Case cases[] = {{&Settings::OpenParentalPrivacyPolicy, "https://maker.test/privacy"},
                          {&Settings::OpenParentalTermOfUse, "https://maker.test/terms"},
                          {&Settings::ParentalControlFeedback,
                           "mailto:feedback@maker.test?subject=User%20Feedback%20Sketchory%20-%20%5B1.2.3%5D&body="}};
    for (const Case& c : cases) {
        // A new world per case starts with an empty list of opened links.
        SettingsWorld w;
        Settings* s = w.AddSettings();
        (s->*c.action)();
        // The wrong answer comes first on purpose: exactly one link after the second try shows
        // that the refused request was dropped and not kept for later.
        w.Answer(false);
        EXPECT_TRUE(w.opened.empty()) << c.url;
        (s->*c.action)();
        w.Answer(true);
        EXPECT_EQ(w.opened, std::vector<std::string>{c.url});
    }
    SettingsWorld w;
    Settings* s = w.AddSettings();
    // No answer is given between these calls, so the links must be recorded at once and in call
    // order. This mail has an empty subject and body, unlike the gated one.
    s->ClickChildrenPolicy();
    s->OnClickTermsOfUse();
    s->ClickContactUs();
    EXPECT_EQ(w.opened, (std::vector<std::string>{"https://maker.test/children", "https://maker.test/terms",
                                                  "mailto:feedback@maker.test?subject=&body="}))
        << "ungated links open at once";
    // Empty links replace the test addresses, so the count must stay at the 3 recorded above.
    ServiceLinks::Install({});
    s->ClickOnYoutubeIcon();
    EXPECT_EQ(w.opened.size(), 3u) << "no address: nothing opens";
}

// Letters, digits, hyphen and dot pass unchanged, and other bytes become % and two hex digits.
// Text is escaped per UTF-8 byte, so é gives the two groups %C3%A9. A plus sign must become %2B,
// since a bare one can be read as a space.
TEST(SettingsTest, MyEscapeURLWritesSpacesAsPercentTwentyAndEscapesEveryReservedByte) {
    const std::pair<const char*, const char*> cases[] = {
        {"User Feedback", "User%20Feedback"},
        {"Sketchory - [1.0]", "Sketchory%20-%20%5B1.0%5D"},
        {"a&b=c", "a%26b%3Dc"},
        {"1+1", "1%2B1"},
        {"Café ü", "Caf%C3%A9%20%C3%BC"},
        {"お絵かき", "%E3%81%8A%E7%B5%B5%E3%81%8B%E3%81%8D"},
        {"", ""},
        {"?#%/", "%3F%23%25%2F"},
    };
    for (const auto& [text, escaped] : cases) EXPECT_EQ(Settings::MyEscapeURL(text), escaped) << text;
}
