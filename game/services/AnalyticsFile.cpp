/*
 * Keeps the analytics record as a text file with one JSON object per line. Append stamps a record,
 * turns it into a single line and writes it under a lock, having first looked, once per path, at
 * whether the file ends in a complete line. Read goes the other way and keeps only the lines that
 * parse as objects.
 */
#include "game/services/AnalyticsFile.h"

#include <chrono>
#include <cstdio>
#include <fstream>

#include "engine/core/Log.h"

namespace Quillby::Sketchory {
namespace fs = std::filesystem;

namespace {
// True when the file is missing, empty or ends with a newline.
bool EndsCleanly(const fs::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return true;
    const std::streamoff size = in.tellg();
    // Also covers tellg failing, which gives -1.
    if (size <= 0) return true;
    in.seekg(size - 1);
    char last = '\n';
    in.get(last);
    return last == '\n';
}
}  // namespace

std::string AnalyticsFile::TimeStamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t t = system_clock::to_time_t(now);
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, int(ms));
    return text;
}

bool AnalyticsFile::Append(const fs::path& file, nlohmann::json record) {
    nlohmann::json line{{"schema", kSchemaVersion}, {"time", TimeStamp()}};
    // Keys in `record` win over the stamp, so a record with its own "time" keeps it.
    line.update(record);
    // Replacement characters instead of an exception for text that is not UTF-8.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::lock_guard guard(lock);
    if (checked != file) {
        // If the file ends in a half line such as {"sch, the leading newline closes it and the new
        // record starts on its own line.
        if (!EndsCleanly(file)) text.insert(text.begin(), '\n');
        checked = file;
    }
    text += '\n';
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out.write(text.data(), std::streamsize(text.size()));
    out.flush();
    if (out) return true;
    checked.clear();  // look again next time: the failed write may have left half a line
    // The path is remembered, so repeated failures on one file log once.
    if (reportedFailure != file) {
        engine::Log::Error("analytics: cannot write " + file.string());
        reportedFailure = file;
    }
    return false;
}

std::vector<nlohmann::json> AnalyticsFile::Read(const fs::path& file) {
    std::vector<nlohmann::json> records;
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions off, a bad or blank line gives a discarded value, which is skipped.
        nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
        if (!record.is_discarded() && record.is_object()) records.push_back(std::move(record));
    }
    return records;
}

}  // namespace Quillby::Sketchory
