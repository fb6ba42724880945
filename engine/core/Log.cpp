/*
 * Info, Warning and Error go through Write, which drops the message while logging is off and
 * otherwise hands it to the installed sink, or to stderr when there is none. The switch is atomic
 * and read without a lock; sinkMutex guards both swapping and calling the sink.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
std::atomic<bool> enabled{true};
std::mutex sinkMutex;
Log::Sink sink;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "";
        case LogLevel::Warning: return "warning: ";
        case LogLevel::Error: return "error: ";
    }
    return "";
}
}  // namespace

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::SetEnabled(bool on) { enabled = on; }
bool Log::IsEnabled() { return enabled; }

Log::Sink Log::SetSink(Sink newSink) {
    std::lock_guard lock(sinkMutex);
    Sink old = std::move(sink);
    sink = std::move(newSink);
    return old;
}

void Log::Write(LogLevel level, std::string_view message) {
    if (!enabled) return;
    // Held while the sink runs, so a sink must not log or call SetSink itself: the mutex is not
    // recursive.
    std::lock_guard lock(sinkMutex);
    if (sink) {
        sink(level, message);
        return;
    }
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

LogCapture::LogCapture() {
    previous = Log::SetSink([this](LogLevel, std::string_view m) { lines.emplace_back(m); });
}

// Nested captures must end in reverse order, since each puts back the sink it found.
LogCapture::~LogCapture() { Log::SetSink(std::move(previous)); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

size_t LogCapture::Count(std::string_view text) const {
    size_t n = 0;
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
