// The preference store: integer and text values under string keys, read with a default.
// Kept in one JSON file in the data folder, replaced atomically when saved (the engine
// hands the file to a background writer at the end of any frame that changed a value, and
// saves on shutdown). A damaged or unreadable file is logged, kept aside as
// "<file>.damaged" and read as empty.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class Preferences {
public:
    Preferences() = default;
    // Reads `file` (missing is fine: empty store). Later saves go to the same file.
    void Open(const std::filesystem::path& file);
    void Close();  // saves and forgets the file

    int32_t GetInt(const std::string& key, int32_t defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
    void SetInt(const std::string& key, int32_t value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const { return values.count(key) != 0; }
    void DeleteKey(const std::string& key);
    void DeleteAll();

    bool Dirty() const { return dirty; }
    bool Save();  // writes when dirty; false (and a log line) when the write failed
    // The values as they are now are written by a background thread (PreferencesWriter.h);
    // returns at once. Save, Close and a later Open of the file wait for that write first;
    // a failed one is logged like a failed Save and retried on the next change or on close.
    void SaveSoon();
    const std::filesystem::path& File() const { return file; }

private:
    using Value = std::variant<int32_t, std::string>;
    std::string Text() const;
    void Failed(const std::string& error);
    std::map<std::string, Value> values;
    std::filesystem::path file;
    bool dirty = false;
    bool unsaved = false;  // a write failed; retried on the next change or on close
    bool reportedWriteFailure = false;
};

}  // namespace engine
