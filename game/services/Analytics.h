// Analytics on the desktop: events go, one JSON object per line, to "analytics.jsonl" in
// the persistent data folder and never leave the machine. Events without a data folder
// are dropped. Only the event call the painting scene makes exists so far; user
// properties and the readiness gate come with the analytics work. Main thread only.
#pragma once
#include <string>
#include <variant>
#include <vector>

namespace Quillby::Sketchory {

class Analytics {
public:
    using Value = std::variant<std::string, int>;
    struct Parameter {
        std::string name;
        Value value;
    };

    // Appends {"event": name, "parameters": {...}} to the data folder's analytics file.
    static void LogEvent(const std::string& name, const std::vector<Parameter>& parameters = {});
};

}  // namespace Quillby::Sketchory
