// The preference store: integer and text values under string keys, read with a default.
// Kept in one JSON file in the data folder, replaced atomically when saved (the engine
// saves at the end of any frame that changed a value, and on shutdown). A damaged or
// unreadable file is logged, kept aside as "<file>.damaged" and read as empty.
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
    const std::filesystem::path& File() const { return file; }

private:
    using Value = std::variant<int32_t, std::string>;
    std::map<std::string, Value> values;
    std::filesystem::path file;
    bool dirty = false;
    bool unsaved = false;  // a write failed; retried on the next change or on close
    bool reportedWriteFailure = false;
};

}  // namespace engine
