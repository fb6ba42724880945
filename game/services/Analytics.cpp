/*
 * Turns the game's analytics calls into valid event names and hands them to the installed sink.
 * LogEvent and its relatives check the name and send at once, while the progression, ad, error,
 * design and in-app events only compose a name and pass it to AnalyticsGate, which drops it until
 * the readiness check has answered and then comes back through ServiceName and Send. The default
 * sink writes each event or user property as a JSON record through AnalyticsFile. The sink pointer
 * is the shared state here, and a mutex guards it because the gate may call from its worker
 * thread.
 */
#include "game/services/Analytics.h"

#include <algorithm>
#include <charconv>
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/services/AnalyticsFile.h"
#include "game/services/AnalyticsGate.h"

namespace Quillby::Sketchory {

namespace {
// The device's record in the current engine's data folder.
class FileSink : public AnalyticsSink {
public:
    void Event(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        nlohmann::json record{{"event", name}, {"parameters", nlohmann::json::object()}};
        // Each value keeps its own JSON type, so an int is stored as a number and not as text.
        // Parameters with the same name share one slot, and the last one wins.
        for (const auto& p : parameters)
            std::visit([&](const auto& v) { record["parameters"][p.name] = v; }, p.value);
        Write(std::move(record));
    }
    void UserProperty(const std::string& name, const std::string& value) override {
        Write({{"user_property", name}, {"value", value}});
    }

private:
    // The folder is looked up on each write, so records follow the current engine; without an
    // engine or a folder the record is dropped.
    void Write(nlohmann::json record) {
        if (!engine::Engine::HasCurrent()) return;
        const auto& folder = engine::Engine::Current().PersistentDataPath();
        if (folder.empty()) return;
        file.Append(folder / AnalyticsFile::kFileName, std::move(record));
    }
    AnalyticsFile file;
};

std::mutex sinkLock;
// Creates the file sink on first use. The returned reference may be read or assigned only while
// `sinkLock` is held.
std::shared_ptr<AnalyticsSink>& Installed() {
    static std::shared_ptr<AnalyticsSink> sink = std::make_shared<FileSink>();
    return sink;
}

// Returns a shared copy, so the sink outlives a SetSink made during the call, and its methods run
// without `sinkLock` held.
std::shared_ptr<AnalyticsSink> CurrentSink() {
    std::lock_guard guard(sinkLock);
    return Installed();
}

// Gives the shortest text that reads back to the same float, 0.02f becoming "0.02".
std::string Decimal(float value) {
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string("0");
}
}  // namespace

std::string Analytics::ServiceName(std::string_view composed) {
    std::string name;
    name.reserve(composed.size());
    // Works on bytes, so a two-byte UTF-8 letter becomes two underscores. After this the name is
    // pure ASCII, and the cut below cannot split a character.
    for (unsigned char c : composed) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        name += allowed ? char(c) : '_';
    }
    if (name.size() > kMaxNameLength) {
        // Logged before the cut, so the log shows the full name.
        engine::Log::Warning("analytics: name cut to " + std::to_string(kMaxNameLength) + " characters: " + name);
        name.resize(kMaxNameLength);
    }
    return name;
}

std::string Analytics::PointRemover(const std::string& value) {
    std::string out = value;
    std::replace(out.begin(), out.end(), '.', '_');
    return out;
}

void Analytics::SetSink(std::shared_ptr<AnalyticsSink> sink) {
    std::lock_guard guard(sinkLock);
    // A new file sink has a new AnalyticsFile, which checks the end of the record file again
    // before its first append.
    Installed() = sink ? std::move(sink) : std::make_shared<FileSink>();
}

void Analytics::Send(const std::string& name, const std::vector<Parameter>& parameters) {
    // Names arrive here already checked. An empty one, such as NameOf gives for a value outside
    // EventName, is dropped.
    if (name.empty()) return;
    CurrentSink()->Event(name, parameters);
}

void Analytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    if (parameters.empty()) LogPlainEvent(name);
    else LogEventWithParameters(name, parameters);
}

void Analytics::LogEvent(EventName name, const std::vector<Parameter>& parameters) {
    // The leading :: is needed because the class's own NameOf overloads hide the global one for
    // EventName.
    LogEvent(std::string(::NameOf(name)), parameters);
}

void Analytics::Initialize() {
    // The callback does nothing, as gated events ask the gate for its state themselves.
    AnalyticsGate::Initialize([](DependencyStatus) {});
}

void Analytics::LogPlainEvent(const std::string& eventName) {
    const std::string name = ServiceName(eventName);
    engine::Log::Info(name);
    Send(name, {});
}

void Analytics::LogEventWithParameter(const std::string& eventName, const std::string& parameterKey,
                                      const std::string& parameterValue) {
    LogEventWithParameters(eventName, {{parameterKey, parameterValue}});
}

void Analytics::LogEventWithParameters(const std::string& eventName, const std::vector<Parameter>& parameters) {
    const std::string name = ServiceName(eventName);
    std::vector<Parameter> checked;
    checked.reserve(parameters.size());
    // Keys follow the name rule, values pass untouched. Keys that differ only in replaced
    // characters become equal: "a.b" and "a-b" both turn into "a_b".
    for (const auto& p : parameters) checked.push_back({ServiceName(p.name), p.value});
    Send(name, checked);
    engine::Log::Info("$$$" + name);
}

void Analytics::ProgressionEvent(ProgressionStatus status, const std::string& progression01,
                                 const std::string& progression02) {
    // Start with "Animals" and "3" gives "Start_Animals_3". An empty part still leaves its
    // underscore.
    AnalyticsGate::LogEvent(std::string(NameOf(status)) + "_" + progression01 + "_" + progression02);
}

// The last argument, the ad's id, does not enter the name: network "desktop", Banner and Request
// give "desktop_Banner_Request".
void Analytics::AdEvent(AdAction action, AdType type, const std::string& adNetwork, const std::string&) {
    AnalyticsGate::LogEvent(adNetwork + "_" + std::string(NameOf(type)) + "_" + std::string(NameOf(action)));
}

void Analytics::ErrorEvent(ErrorSeverity severity, const std::string& message) {
    AnalyticsGate::LogEvent(std::string(NameOf(severity)) + "_" + message);
}

void Analytics::DesignEvent(const std::string& eventName, float eventValue) {
    // The point in the number is replaced later by ServiceName: "Zoom" with 0.02f is composed as
    // "Zoom_0.02" and sent as "Zoom_0_02".
    AnalyticsGate::LogEvent(eventName + "_" + Decimal(eventValue));
}

void Analytics::InAppEvent(const std::string& eventName) { AnalyticsGate::LogEvent(eventName); }

void Analytics::SetUserProperty(const std::string& property, int value) {
    SetUserProperty(property, std::to_string(value));
}

// The other overloads end here. The property name follows the event-name rule, the value is passed
// on unchanged, and the readiness gate is not consulted.
void Analytics::SetUserProperty(const std::string& property, const std::string& value) {
    const std::string name = ServiceName(property);
    if (name.empty()) return;
    CurrentSink()->UserProperty(name, value);
}

// Without this overload a string literal would choose the bool one, since pointer to bool is a
// built-in conversion and beats the one to std::string. Null counts as empty text.
void Analytics::SetUserProperty(const std::string& property, const char* value) {
    SetUserProperty(property, std::string(value ? value : ""));
}

void Analytics::SetUserProperty(const std::string& property, bool value) {
    SetUserProperty(property, std::string(value ? "True" : "False"));
}

// These texts become parts of event names, so changing one changes the recorded event. The return
// after the switch covers values cast from outside the enum.
std::string_view Analytics::NameOf(ProgressionStatus value) {
    switch (value) {
        case ProgressionStatus::Undefined: return "Undefined";
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    return "Undefined";
}

std::string_view Analytics::NameOf(AdAction value) {
    switch (value) {
        case AdAction::Undefined: return "Undefined";
        case AdAction::Clicked: return "Clicked";
        case AdAction::Show: return "Show";
        case AdAction::FailedShow: return "FailedShow";
        case AdAction::RewardReceived: return "RewardReceived";
        case AdAction::Request: return "Request";
        case AdAction::Loaded: return "Loaded";
    }
    return "Undefined";
}

std::string_view Analytics::NameOf(AdType value) {
    switch (value) {
        case AdType::Undefined: return "Undefined";
        case AdType::Video: return "Video";
        case AdType::RewardedVideo: return "RewardedVideo";
        case AdType::Playable: return "Playable";
        case AdType::Interstitial: return "Interstitial";
        case AdType::OfferWall: return "OfferWall";
        case AdType::Banner: return "Banner";
    }
    return "Undefined";
}

std::string_view Analytics::NameOf(ErrorSeverity value) {
    switch (value) {
        case ErrorSeverity::Undefined: return "Undefined";
        case ErrorSeverity::Debug: return "Debug";
        case ErrorSeverity::Info: return "Info";
        case ErrorSeverity::Warning: return "Warning";
        case ErrorSeverity::Error: return "Error";
        case ErrorSeverity::Critical: return "Critical";
    }
    return "Undefined";
}

}  // namespace Quillby::Sketchory
