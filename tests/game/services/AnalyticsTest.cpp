// The analytics facade: the event-name rules, the readiness gate dropping what comes too
// early and nothing sent straight, the composed names, user properties, the completion
// share in cultures with a decimal point and a decimal comma, and the device's record.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <locale>
#include <sstream>

#include "../settings/ParentsWorld.h"
#include "game/animation/CharacterAnimator.h"
#include "game/services/Analytics.h"
#include "game/services/AnalyticsFile.h"
#include "game/services/AnalyticsGate.h"

using parentstest::MemorySink;
using Quillby::Sketchory::Analytics;
using Quillby::Sketchory::AnalyticsFile;
namespace fs = std::filesystem;

namespace {
// Sends events through the analytics facade and its gate, and checks what reaches a memory sink or
// the device's own file. SinkScope puts the sink in place for one test and, on leaving, takes it
// out and resets the gate, since both are static and would carry over into the next test. Gated
// calls pass only after Initialize has been called and the readiness check has answered;
// Analytics::LogEvent does not wait for that. The last test sets no sink, so its events go to the
// file, which it reads back.
struct SinkScope {
    SinkScope() { Analytics::SetSink(sink); }
    ~SinkScope() {
        Analytics::SetSink(nullptr);
        AnalyticsGate::Reset();
    }
    // Members are built before the constructor's body runs, so SetSink above already gets a live
    // sink. It is shared, so the test can read it while the facade holds it.
    std::shared_ptr<MemorySink> sink = std::make_shared<MemorySink>();
};

// Only the decimal point is replaced; the base class keeps its default of no grouping.
struct CommaDecimals : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};
}  // namespace

TEST(AnalyticsTest, EventNamesKeepLettersDigitsAndUnderscoresUpToForty) {
    // The limit counts bytes after replacement: "Start_" takes six, 34 letters fill it up to 40,
    // and the "_1" is lost. Long names that differ only at the end therefore come out the same.
    const std::pair<std::string, std::string> cases[] = {
        {"Session_start", "Session_start"},
        {"Start_Sea Animals_3", "Start_Sea_Animals_3"},
        {"Consumption0.02", "Consumption0_02"},
        {"Complete_Toys_ü", "Complete_Toys___"},  // two bytes of UTF-8, each replaced
        {std::string(40, 'a'), std::string(40, 'a')},
        {std::string(41, 'a'), std::string(40, 'a')},
        {"Start_" + std::string(50, 'x') + "_1", "Start_" + std::string(34, 'x')},
        {"", ""},
    };
    for (const auto& [composed, sent] : cases) EXPECT_EQ(Analytics::ServiceName(composed), sent) << composed;

    SinkScope s;
    // Parameter names follow the same rule as event names: "drawing name" arrives as
    // "drawing_name". The number 3 is read back as the text "3".
    Analytics::LogEvent("My event.v2", {{"drawing name", "Bee"}, {"step_number", 3}});
    Analytics::LogEvent("");
    ASSERT_EQ(s.sink->events.size(), 1u) << "an empty name is dropped";
    EXPECT_EQ(s.sink->events[0].name, "My_event_v2");
    EXPECT_EQ(s.sink->events[0].Text("drawing_name"), "Bee");
    EXPECT_EQ(s.sink->events[0].Text("step_number"), "3");
}

TEST(AnalyticsTest, GatedEventsBeforeReadinessAreLostDirectOnesAreNot) {
    SinkScope s;
    // Holds the check open until the test lets it go, so "before readiness" does not depend on
    // timing. The future is shared because the closure that waits on it must be copyable.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    AnalyticsGate::SetReadinessCheck([released] {
        released.wait();
        return DependencyStatus::Available;
    });
    // Atomic, since the answer may be reported from the thread that runs the check.
    std::atomic<int> answers = 0;
    // Has to return while the check is still waiting; run on this thread, the check would never
    // end, as the release comes further down.
    AnalyticsGate::Initialize([&](DependencyStatus status) {
        EXPECT_EQ(status, DependencyStatus::Available);
        ++answers;
    });
    EXPECT_FALSE(AnalyticsGate::IsInitialized());
    // Five calls that go through the gate, then one that does not; of the six only Session_start
    // arrives.
    Analytics::ProgressionEvent(Quillby::Sketchory::ProgressionStatus::Start, "Insects", "1");
    Analytics::AdEvent(Quillby::Sketchory::AdAction::Request, Quillby::Sketchory::AdType::Banner, "none", "unit");
    Analytics::ErrorEvent(Quillby::Sketchory::ErrorSeverity::Warning, "early");
    Analytics::DesignEvent("early", 1);
    Analytics::InAppEvent("early");
    Analytics::LogEvent(EventName::Session_start);
    ASSERT_EQ(s.sink->events.size(), 1u);
    EXPECT_EQ(s.sink->events[0].name, "Session_start");

    // The release must come before the wait, or WaitForCheck would block for ever.
    release.set_value();
    AnalyticsGate::WaitForCheck();
    EXPECT_TRUE(AnalyticsGate::IsInitialized());
    EXPECT_EQ(answers, 1);
    AnalyticsGate::Initialize([&](DependencyStatus) { ++answers; });
    EXPECT_EQ(answers, 2) << "called at once once the answer is in";

    Analytics::ProgressionEvent(Quillby::Sketchory::ProgressionStatus::Start, "Sea_Animals", "3");
    Analytics::ProgressionEvent(Quillby::Sketchory::ProgressionStatus::Complete, "Sea_Animals", "3");
    // The name is built from placement, type and action; the unit is not part of it.
    Analytics::AdEvent(Quillby::Sketchory::AdAction::FailedShow, Quillby::Sketchory::AdType::Interstitial, "none", "unit");
    Analytics::ErrorEvent(Quillby::Sketchory::ErrorSeverity::Warning, "disk full");
    // 1.5 becomes "1_5", as a point is not allowed in a name.
    Analytics::DesignEvent("Zoom", 1.5f);
    Analytics::InAppEvent("Unlock");
    AnalyticsGate::LogEvent("Drawn", "seconds", 2.5);
    std::vector<std::string> names;
    // Starts at 1 to pass over Session_start. The exact list also shows that the five early events
    // were dropped and not held back for later.
    for (size_t i = 1; i < s.sink->events.size(); ++i) names.push_back(s.sink->events[i].name);
    EXPECT_EQ(names, (std::vector<std::string>{"Start_Sea_Animals_3", "Complete_Sea_Animals_3", "none_Interstitial_FailedShow",
                                               "Warning_disk_full", "Zoom_1_5", "Unlock", "Drawn"}));
    // The gate keeps the number as a double; std::get would throw if it had been turned into text.
    EXPECT_EQ(std::get<double>(s.sink->events.back().parameters.at(0).value), 2.5);
}

TEST(AnalyticsTest, ACheckThatAnswersUnavailableStillOpensTheGate) {
    SinkScope s;
    // Any answer opens the gate, a bad one too; the status is kept apart for whoever asks.
    AnalyticsGate::SetReadinessCheck([] { return DependencyStatus::UnavailableOther; });
    Analytics::Initialize();
    AnalyticsGate::WaitForCheck();
    EXPECT_TRUE(AnalyticsGate::IsInitialized());
    EXPECT_EQ(AnalyticsGate::Status(), DependencyStatus::UnavailableOther);
}

TEST(AnalyticsTest, UserPropertiesAreText) {
    SinkScope s;
    Analytics::SetUserProperty("drawing_completed", 7);
    Analytics::SetUserProperty("config", "B");
    Analytics::SetUserProperty("first", true);
    Analytics::SetUserProperty("second", false);
    // Flags become "True" and "False" with a capital, and the properties arrive in the order they
    // were set.
    EXPECT_EQ(s.sink->properties, (std::vector<std::pair<std::string, std::string>>{
                                      {"drawing_completed", "7"}, {"config", "B"}, {"first", "True"}, {"second", "False"}}));
}

// One character of fifty finished, in a culture writing "0.02" and in one writing "0,02":
// the share text follows the culture (it is the "percentage" parameter as the animation
// scene writes it), and the event named after it is "Consumption0_02" in both.
TEST(AnalyticsTest, CompletionEventsInCulturesWithADecimalPointAndADecimalComma) {
    const std::locale point = std::locale::classic();
    // The locale takes over the facet and deletes it with its last copy, so this new needs no
    // delete.
    const std::locale comma(std::locale::classic(), new CommaDecimals);
    const std::pair<const std::locale*, const char*> cultures[] = {{&point, "0.02"}, {&comma, "0,02"}};
    for (const auto& [culture, text] : cultures) {
        // 1 / 50 is 0.02, a value with a fraction, so the culture's decimal sign must show in the
        // text.
        const std::string share = Quillby::Sketchory::CharacterAnimator::ShareText(1, 50, *culture);
        EXPECT_EQ(share, text);
        // A new scope for each culture: the sink starts empty, so two events means two from this
        // round, and the gate is closed again and has to be initialised anew.
        SinkScope s;
        AnalyticsGate::Initialize([](DependencyStatus) {});
        AnalyticsGate::WaitForCheck();
        AnalyticsGate::LogEvent("Consumption" + Analytics::PointRemover(share));
        // Only names are cleaned; the value goes out as it is, with its comma.
        Analytics::LogEvent(EventName::Consumption, {{"percentage", share}});
        ASSERT_EQ(s.sink->events.size(), 2u);
        EXPECT_EQ(s.sink->events[0].name, "Consumption0_02") << text;
        EXPECT_EQ(s.sink->events[1].Text("percentage"), text);
    }
    EXPECT_EQ(Analytics::PointRemover("a.b.c"), "a_b_c");
}

TEST(AnalyticsTest, DeviceRecordSurvivesDamagedLinesAndKeepsEveryGoodOne) {
    const fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "analytics-record";
    // The file is only ever appended to, so a record left by an earlier run would add its events
    // to the list below.
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / AnalyticsFile::kFileName;
    // A record damaged in the middle and one cut short at the end, as a crash leaves it.
    std::ofstream(file, std::ios::binary) << R"({"schema":1,"time":"t","event":"a","parameters":{}})" << "\n"
                                          << "{\"schema\":1,\"ev\xff\xfe garbage\n"
                                          << R"({"schema":1,"time":"t","event":"b","parameters":{}})" << "\n"
                                          << R"({"schema":1,"time":"t","event":"c","para)";
    {
        // The engine lives in this inner block, so it is gone before the file is read. Its data
        // folder is where the record is looked for.
        engine::EngineConfig config;
        config.dataFolder = dir;
        engine::Engine e(config);
        Analytics::SetSink(nullptr);  // the device's record
        Analytics::LogEvent(EventName::Session_start);
        Analytics::LogEvent("drawing_started", {{"drawing_name", "Bee"}, {"category_name", "Insects"}});
        Analytics::SetUserProperty("config", "A");
    }
    const auto records = AnalyticsFile::Read(file);
    std::vector<std::string> events;
    // A record holds either an event or a user property, and both count here. Of the four old
    // lines only "a" and "b" can be read; the three new ones follow in order.
    for (const auto& r : records) events.push_back(r.contains("event") ? r["event"].get<std::string>() : r["user_property"].get<std::string>());
    EXPECT_EQ(events, (std::vector<std::string>{"a", "b", "Session_start", "drawing_started", "config"}));
    // Index 3 comes after "a", "b" and Session_start.
    const auto& started = records[3];
    EXPECT_EQ(started["schema"], AnalyticsFile::kSchemaVersion);
    EXPECT_EQ(started["parameters"]["category_name"], "Insects");
    const std::string time = started["time"];
    // The length of a UTC time in ISO 8601 with milliseconds: 10 for the date, one for the T, 12
    // for the time and one for the Z.
    EXPECT_EQ(time.size(), 24u) << time;
    EXPECT_EQ(time.back(), 'Z');
    EXPECT_EQ(records[4]["value"], "A");

    // Appending only: what was there stays byte for byte in front.
    std::ifstream in(file, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(all.rfind(R"({"schema":1,"time":"t","event":"a")", 0), 0u);
    // Without that line break the next record would have joined the cut one on the same line and
    // been lost with it.
    EXPECT_NE(all.find(R"("event":"c","para)" "\n"), std::string::npos) << "the cut record was closed off, not overwritten";
}
