// The engine's log: one line per message to stderr, switchable off as a whole (the
// start-up scene does so in the shipped game). Tests capture lines with a sink.
// Thread-safe; not a structured logger.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);     // plain message
    static void Warning(std::string_view message);  // something odd, carrying on
    static void Error(std::string_view message);    // something failed, carrying on

    static void SetEnabled(bool enabled);  // off: messages are dropped before any sink
    static bool IsEnabled();

    // Replaces the stderr writer; returns the previous sink. An empty sink restores stderr.
    static Sink SetSink(Sink sink);

private:
    static void Write(LogLevel level, std::string_view message);
};

// Collects log lines while alive (for tests); restores the previous sink on destruction.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    bool Contains(std::string_view text) const;  // any line containing text
    size_t Count(std::string_view text) const;   // lines containing text
    void Clear() { lines.clear(); }

private:
    std::vector<std::string> lines;
    Log::Sink previous;
};

}  // namespace engine
