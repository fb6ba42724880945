/*
 * Holds preferences in a map and moves them to and from one JSON file. Open loads the file, the
 * setters mark real changes as dirty, and Save writes at once while SaveSoon passes the text to
 * PreferencesWriter. A background failure surfaces only when a later Save or SaveSoon collects it,
 * which turns on unsaved so that the text is written again. With no file open, both saves do
 * nothing.
 */
#include "engine/core/Preferences.h"

#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/PreferencesWriter.h"

namespace engine {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {
// File layout: {"int": {"key": 1, ...}, "string": {"key": "text", ...}}.
bool Parse(const std::vector<uint8_t>& bytes, std::map<std::string, std::variant<int32_t, std::string>>& out,
           std::string& why) {
    // With exceptions off, malformed input yields a discarded value, which is tested next.
    json doc = json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = "not a JSON object";
        return false;
    }
    // A missing section is fine. Text is read second, so a key present in both sections ends up as
    // text.
    for (auto& [section, kind] : {std::pair{"int", 0}, std::pair{"string", 1}}) {
        if (!doc.contains(section)) continue;
        const json& entries = doc[section];
        if (!entries.is_object()) {
            why = std::string("\"") + section + "\" is not an object";
            return false;
        }
        for (auto& [key, value] : entries.items()) {
            if (kind == 0) {
                // Checked as 64 bits before narrowing: 2147483648 is refused rather than wrapped
                // to a negative number, and 3.0 is refused as a non-integer.
                if (!value.is_number_integer() || value.get<int64_t>() < INT32_MIN || value.get<int64_t>() > INT32_MAX) {
                    why = "value of \"" + key + "\" is not a 32-bit integer";
                    return false;
                }
                out[key] = int32_t(value.get<int64_t>());
            } else {
                if (!value.is_string()) {
                    why = "value of \"" + key + "\" is not text";
                    return false;
                }
                out[key] = value.get<std::string>();
            }
        }
    }
    return true;
}
}  // namespace

void Preferences::Open(const fs::path& path) {
    // Without this wait the read could see the contents from before a write that is still queued.
    PreferencesWriter::Instance().Settle(path);  // an earlier store's write of it, still going
    values.clear();
    dirty = false;
    unsaved = false;
    reportedWriteFailure = false;
    file = path;
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    std::string error;
    auto bytes = Files::ReadAll(path, &error, 16u << 20);
    std::string why;
    if (bytes && Parse(*bytes, values, why)) return;
    // Parse may have stored some entries before it met the bad one; none of them are kept.
    values.clear();
    if (!bytes) why = error;
    // Keep the damaged file for a person to look at; the next save writes a fresh one.
    fs::path aside = path;
    aside += ".damaged";
    fs::rename(path, aside, ec);
    Log::Error("preferences file " + path.string() + " cannot be read (" + why + "); starting with empty preferences" +
               (ec ? "" : ", old file kept as " + aside.string()));
}

void Preferences::Close() {
    // The file is forgotten even when this save fails. The values stay readable in memory.
    Save();
    file.clear();
}

int32_t Preferences::GetInt(const std::string& key, int32_t defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    // A key holding text gives the default; nothing is converted between the two types.
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    return defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void Preferences::SetInt(const std::string& key, int32_t value) {
    auto it = values.find(key);
    // The comparison covers type as well as value, so replacing text "1" with the number 1 counts
    // as a change, while storing the same number again causes no write.
    if (it != values.end() && it->second == Value(value)) return;
    values[key] = value;
    dirty = true;
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    auto it = values.find(key);
    if (it != values.end() && it->second == Value(value)) return;
    values[key] = value;
    dirty = true;
}

void Preferences::DeleteKey(const std::string& key) {
    if (values.erase(key)) dirty = true;
}

void Preferences::DeleteAll() {
    // Tested before clearing, so emptying an already empty store causes no write.
    if (!values.empty()) dirty = true;
    values.clear();
}

std::string Preferences::Text() const {
    // Both sections are created up front, so an empty store still saves as a valid file.
    json doc = {{"int", json::object()}, {"string", json::object()}};
    for (auto& [key, value] : values) {
        if (auto* i = std::get_if<int32_t>(&value)) doc["int"][key] = *i;
        else doc["string"][key] = std::get<std::string>(value);
    }
    // Invalid UTF-8 in a key or value is replaced rather than refused, so a save never fails on it.
    return doc.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

void Preferences::Failed(const std::string& error) {
    // Logged once, until a direct Save succeeds or a file is opened.
    if (!reportedWriteFailure) Log::Error("preferences not saved: " + error);
    reportedWriteFailure = true;
    // Try again on the next change or on close, not every frame.
    dirty = false;
    unsaved = true;
}

bool Preferences::Save() {
    if (file.empty()) return true;
    PreferencesWriter& writer = PreferencesWriter::Instance();
    // Otherwise an older queued text could land after this write and replace the newer one. It
    // also makes the result of that write available to TakeFailure.
    writer.Settle(file);
    // Example: SetInt, then SaveSoon clears dirty, then the background write fails. Here Failed
    // sets unsaved, so the check below does not return early and the text is written again.
    if (auto error = writer.TakeFailure(file)) Failed(*error);
    if (!dirty && !unsaved) return true;
    std::string error;
    if (!Files::WriteAtomic(file, Text(), &error)) {
        Failed(error);
        return false;
    }
    reportedWriteFailure = false;
    dirty = false;
    unsaved = false;
    return true;
}

void Preferences::SaveSoon() {
    if (file.empty()) return;
    PreferencesWriter& writer = PreferencesWriter::Instance();
    if (auto error = writer.TakeFailure(file)) Failed(*error);
    if (!dirty && !unsaved) return;
    writer.Post(file, Text());
    // Cleared when the text is handed over, not when it is on disk; a failure comes back through
    // TakeFailure.
    dirty = false;
    unsaved = false;
}

}  // namespace engine
