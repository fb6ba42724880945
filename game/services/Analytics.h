// The analytics facade the scenes call. Events and user properties go to the installed
// sink; on the desktop that is the device's own record, "analytics.jsonl" in the data
// folder (AnalyticsFile), and nothing is ever sent anywhere. Events without a data folder
// are dropped.
//
// Event-name rules: composed names are built as written below ("Start_" + category + "_"
// + index, network + "_" + type + "_" + action, ...); then, as the analytics services
// accept only letters, digits and "_" and at most 40 characters, any other character
// becomes "_" and a longer name is cut to 40 characters (logged). Parameter keys follow
// the same rule. The names the game sends are valid already and pass unchanged.
// Main thread, except that the readiness gate (AnalyticsGate.h) may call in from its worker.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/services/EventVocabulary.h"

namespace Quillby::Sketchory {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int, double> value;
};

// Where events and user properties end up; tests may install their own.
class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void Event(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
    virtual void UserProperty(const std::string& name, const std::string& value) = 0;
};

enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class AdAction { Undefined = 0, Clicked = 1, Show = 2, FailedShow = 3, RewardReceived = 4, Request = 5, Loaded = 6 };
enum class AdType { Undefined = 0, Video = 1, RewardedVideo = 2, Playable = 3, Interstitial = 4, OfferWall = 5, Banner = 6 };
enum class ErrorSeverity { Undefined = 0, Debug = 1, Info = 2, Warning = 3, Error = 4, Critical = 5 };

class Analytics {
public:
    using Value = std::variant<std::string, int, double>;
    using Parameter = AnalyticsParameter;
    static constexpr size_t kMaxNameLength = 40;

    // Sends `name` with `parameters` straight to the service (no readiness gate).
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters = {});
    static void LogEvent(EventName name, const std::vector<Parameter>& parameters = {});

    // Collection on, and the readiness check started (the start-up scene calls it).
    static void Initialize();
    static void LogPlainEvent(const std::string& eventName);
    static void LogEventWithParameter(const std::string& eventName, const std::string& parameterKey,
                                      const std::string& parameterValue);
    static void LogEventWithParameters(const std::string& eventName, const std::vector<Parameter>& parameters);

    // Through the readiness gate: dropped until the services are ready.
    static void ProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                 const std::string& progression02);
    static void AdEvent(AdAction action, AdType type, const std::string& adNetwork, const std::string& adID);
    static void ErrorEvent(ErrorSeverity severity, const std::string& message);
    static void DesignEvent(const std::string& eventName, float eventValue);
    static void InAppEvent(const std::string& eventName);

    static void SetUserProperty(const std::string& property, int value);
    static void SetUserProperty(const std::string& property, const std::string& value);
    static void SetUserProperty(const std::string& property, const char* value);
    static void SetUserProperty(const std::string& property, bool value);

    // The text with every "." replaced by "_" ("0.02" -> "0_02").
    static std::string PointRemover(const std::string& value);

    // The event-name rule above; "" stays "" (such events are dropped).
    static std::string ServiceName(std::string_view composed);
    // The file sink of the current engine's data folder when `sink` is null.
    static void SetSink(std::shared_ptr<AnalyticsSink> sink);

    static std::string_view NameOf(ProgressionStatus value);
    static std::string_view NameOf(AdAction value);
    static std::string_view NameOf(AdType value);
    static std::string_view NameOf(ErrorSeverity value);

    // Sends without the log line and name checks of the callers above (the gate's path).
    static void Send(const std::string& name, const std::vector<Parameter>& parameters);
};

}  // namespace Quillby::Sketchory
