// Analytics events as JSON lines in the data folder.
#include "game/services/Analytics.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"

namespace Quillby::Sketchory {

void Analytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    if (!engine::Engine::HasCurrent()) return;
    const auto& folder = engine::Engine::Current().PersistentDataPath();
    if (folder.empty()) return;
    nlohmann::json line{{"event", name}, {"parameters", nlohmann::json::object()}};
    for (const auto& p : parameters)
        std::visit([&](const auto& v) { line["parameters"][p.name] = v; }, p.value);
    std::ofstream out(folder / "analytics.jsonl", std::ios::app);
    out << line.dump() << '\n';
}

}  // namespace Quillby::Sketchory
