// Typed, checked access to one JSON object of a character file, for the readers in this
// folder only. Every failure throws JsonError carrying "<where>: <problem>"; the readers
// catch it at their top and return it as a LoadResult error. Leans on nlohmann::json.
#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skeleton::json {

struct JsonError {
    std::string message;
};

// Parses a whole file's text; throws JsonError naming the file on a syntax error or when
// the top level is not an object.
nlohmann::json ParseObject(std::string_view text, const std::string& file);

// Quotes a name for messages: tail -> "tail".
std::string Quote(std::string_view name);

class Fields {
public:
    // `where` names the object in messages (e.g. `dino/skeleton.json: bone "arm"`). Keys
    // outside `allowed` are errors: a misspelt key must not be ignored silently.
    Fields(const nlohmann::json& object, std::string where, std::initializer_list<std::string_view> allowed);
    // Reads the required non-empty name under `key` of an object before its fields are
    // checked, so that later messages can name the object by it.
    static std::string NameOf(const nlohmann::json& object, const std::string& where, std::string_view key);

    const std::string& Where() const { return where; }
    bool Has(std::string_view key) const;
    [[noreturn]] void Fail(const std::string& problem) const;

    float Float(std::string_view key, float fallback) const;  // finite numbers only
    float RequiredFloat(std::string_view key) const;
    int Int(std::string_view key, int fallback, int min, int max) const;  // whole numbers in [min, max]
    bool Bool(std::string_view key, bool fallback) const;
    std::string String(std::string_view key, const std::string& fallback = {}) const;
    std::string RequiredName(std::string_view key) const;        // a non-empty string
    std::optional<std::string> NullableString(std::string_view key) const;  // absent or null: nullopt
    glm::vec4 Color(std::string_view key, glm::vec4 fallback) const;       // "rrggbb" or "rrggbbaa"
    // An array (empty when absent and not required).
    const nlohmann::json& Array(std::string_view key, bool required) const;
    std::vector<float> Floats(std::string_view key) const;        // required array of numbers
    std::vector<int> Ints(std::string_view key, int min, int max) const;  // required array of whole numbers
    const nlohmann::json& Object(std::string_view key) const;     // required object
    const nlohmann::json* Get(std::string_view key) const;        // null when absent

private:
    Fields(const nlohmann::json& object, std::string where, std::initializer_list<std::string_view>, bool unchecked);
    const nlohmann::json& object;
    std::string where;
};

// Parses "rrggbb" / "rrggbbaa" (hex; alpha ff when left out) into bytes or into 0..1
// floats; nullopt when malformed.
std::optional<std::array<uint8_t, 4>> ParseHexBytes(std::string_view text);
std::optional<glm::vec4> ParseHexColor(std::string_view text);

}  // namespace skeleton::json
