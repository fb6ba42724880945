// The analytics record on the device: "analytics.jsonl" in the data folder, one JSON
// object per line, each with the schema version and a UTC time stamp. Lines are only ever
// appended, each in one write; a line cut short (a crash mid-write, a damaged disk) is
// closed off before the next line so it spoils only itself, and readers skip it. Nothing
// here sends anything anywhere. Thread-safe.
#pragma once
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Quillby::Sketchory {

class AnalyticsFile {
public:
    static constexpr int kSchemaVersion = 1;
    static constexpr const char* kFileName = "analytics.jsonl";

    // Appends `record` with "schema" and "time" added; false (and one log line per file)
    // when the file cannot be written. The game carries on either way.
    bool Append(const std::filesystem::path& file, nlohmann::json record);

    // Every whole, readable record of `file`, in order; damaged lines are skipped.
    static std::vector<nlohmann::json> Read(const std::filesystem::path& file);

    // "2026-12-24T12:00:00.123Z" for now.
    static std::string TimeStamp();

private:
    std::mutex lock;
    std::filesystem::path checked;  // the file whose last byte has been looked at
    std::filesystem::path reportedFailure;
};

}  // namespace Quillby::Sketchory
