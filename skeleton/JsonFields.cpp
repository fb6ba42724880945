// Checked JSON access for the character file readers.
// Numbers must be finite and within float range; whole numbers must have no fraction.
#include "skeleton/JsonFields.h"

#include <cmath>

namespace skeleton::json {
namespace {
// Gives the readers typed access to JSON in which any mismatch ends as a JsonError with one
// message. ParseObject limits the nesting, parses the text and guarantees an object at the top; a
// Fields is then made for each object, refuses unknown names at once, and checks type and range as
// each value is asked for. Getters with a fallback use it only when the field is absent, never to
// cover up a wrong value. The two hex functions return nullopt instead of throwing, so the caller
// words the message.
constexpr int kMaxDepth = 32;

std::string Key(std::string_view key) { return Quote(key); }

// Formats a number for error messages. std::to_string writes six decimals, so a very small value
// such as 0.0000001 shows as 0.
std::string Number(double v) {
    std::string s = std::to_string(v);
    // Trim trailing zeros of the fixed notation: 0.500000 -> 0.5, 3.000000 -> 3.
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    return s;
}
}  // namespace

std::string Quote(std::string_view name) { return "\"" + std::string(name) + "\""; }

nlohmann::json ParseObject(std::string_view text, const std::string& file) {
    // The parser recurses once per nesting level; no character file nests this deep, so a
    // deeper one is refused before it can exhaust the stack.
    int depth = 0;
    // Brackets inside strings are text and must not count as nesting. `escaped` makes the scan
    // skip the character after a backslash, so that an escaped quote does not end the string.
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            // 32 open levels pass; the 33rd throws.
            if (++depth > kMaxDepth) throw JsonError{file + ": nested deeper than " + std::to_string(kMaxDepth) + " levels"};
        } else if (ch == ']' || ch == '}') {
            // Stray closing brackets can take the count below zero. That is left to the parser,
            // which rejects such text.
            --depth;
        }
    }
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        throw JsonError{file + ": not valid JSON (byte " + std::to_string(e.byte) + ")"};
    } catch (const nlohmann::json::exception& e) {
        // Well-formed text the parser still cannot hold, such as a number beyond a double.
        throw JsonError{file + ": cannot be read (" + std::string(e.what()) + ")"};
    }
    if (!j.is_object()) throw JsonError{file + ": the top level must be a JSON object"};
    return j;
}

// The object test must come first, since only an object's iterator has keys. Refusing unknown
// names means that a misspelt optional field is reported instead of silently giving its fallback.
Fields::Fields(const nlohmann::json& obj, std::string w, std::initializer_list<std::string_view> allowed)
    : object(obj), where(std::move(w)) {
    if (!object.is_object()) Fail("must be a JSON object");
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (std::string_view a : allowed) known = known || it.key() == a;
        if (!known) Fail("unknown field " + Key(it.key()));
    }
}

// Reads one name from an object and ignores its other fields. It uses the constructor without
// checks, so it makes the object test itself.
std::string Fields::NameOf(const nlohmann::json& obj, const std::string& where, std::string_view key) {
    if (!obj.is_object()) throw JsonError{where + ": must be a JSON object"};
    return Fields(obj, where, {key}, true).RequiredName(key);
}

// The list and the bool are unused; the bool only selects this overload.
Fields::Fields(const nlohmann::json& obj, std::string w, std::initializer_list<std::string_view>, bool)
    : object(obj), where(std::move(w)) {}

// Always throws. Callers depend on that and use the value right after the test, with no return in
// between.
void Fields::Fail(const std::string& problem) const { throw JsonError{where + ": " + problem}; }

bool Fields::Has(std::string_view key) const { return Get(key) != nullptr; }

// A field holding JSON null is found, so it counts as present and fails the type tests, except in
// NullableString.
const nlohmann::json* Fields::Get(std::string_view key) const {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

float Fields::Float(std::string_view key, float fallback) const {
    const nlohmann::json* v = Get(key);
    if (!v) return fallback;
    if (!v->is_number()) Fail(Key(key) + " must be a number");
    double d = v->get<double>();
    // The limit lies just below the largest float, about 3.4e38, so the cast below cannot overflow
    // to infinity.
    if (!std::isfinite(d) || std::abs(d) > 3.0e38) Fail(Key(key) + " is out of range");
    return float(d);
}

float Fields::RequiredFloat(std::string_view key) const {
    if (!Has(key)) Fail(Key(key) + " is missing");
    return Float(key, 0);
}

// The fallback is returned as it is, without the range test.
int Fields::Int(std::string_view key, int fallback, int min, int max) const {
    const nlohmann::json* v = Get(key);
    if (!v) return fallback;
    if (!v->is_number()) Fail(Key(key) + " must be a whole number");
    double d = v->get<double>();
    // Compared as a double, so 3.0 is accepted as 3 while 3.5 is refused.
    if (d != std::floor(d)) Fail(Key(key) + " must be a whole number");
    // Must precede the cast, because converting a double outside int's range is undefined.
    if (d < min || d > max) Fail(Key(key) + " must be between " + std::to_string(min) + " and " + std::to_string(max) + ", not " + Number(d));
    return int(d);
}

bool Fields::Bool(std::string_view key, bool fallback) const {
    const nlohmann::json* v = Get(key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(Key(key) + " must be true or false");
    return v->get<bool>();
}

std::string Fields::String(std::string_view key, const std::string& fallback) const {
    const nlohmann::json* v = Get(key);
    if (!v) return fallback;
    if (!v->is_string()) Fail(Key(key) + " must be a string");
    return v->get<std::string>();
}

std::string Fields::RequiredName(std::string_view key) const {
    if (!Has(key)) Fail(Key(key) + " is missing");
    std::string s = String(key);
    if (s.empty()) Fail(Key(key) + " must not be empty");
    return s;
}

// Absent and null both give nullopt; an empty string is a value of its own.
std::optional<std::string> Fields::NullableString(std::string_view key) const {
    const nlohmann::json* v = Get(key);
    if (!v || v->is_null()) return std::nullopt;
    if (!v->is_string()) Fail(Key(key) + " must be a string or null");
    return v->get<std::string>();
}

glm::vec4 Fields::Color(std::string_view key, glm::vec4 fallback) const {
    if (!Has(key)) return fallback;
    std::string text = String(key);
    auto c = ParseHexColor(text);
    if (!c) Fail(Key(key) + " must be a colour \"rrggbb\" or \"rrggbbaa\" in hex, not " + Quote(text));
    return *c;
}

const nlohmann::json& Fields::Array(std::string_view key, bool required) const {
    // Static, so the reference returned for an absent array stays valid after the call.
    static const nlohmann::json empty = nlohmann::json::array();
    const nlohmann::json* v = Get(key);
    if (!v) {
        if (required) Fail(Key(key) + " is missing");
        return empty;
    }
    if (!v->is_array()) Fail(Key(key) + " must be an array");
    return *v;
}

std::vector<float> Fields::Floats(std::string_view key) const {
    const nlohmann::json& a = Array(key, true);
    std::vector<float> out;
    out.reserve(a.size());
    for (const auto& v : a) {
        if (!v.is_number()) Fail(Key(key) + " must hold numbers only");
        double d = v.get<double>();
        if (!std::isfinite(d) || std::abs(d) > 3.0e38) Fail(Key(key) + " holds a number out of range");
        out.push_back(float(d));
    }
    return out;
}

std::vector<int> Fields::Ints(std::string_view key, int min, int max) const {
    const nlohmann::json& a = Array(key, true);
    std::vector<int> out;
    out.reserve(a.size());
    for (const auto& v : a) {
        // Anything but a number becomes NaN, which is not equal even to itself, so the next test
        // catches wrong types and fractions together.
        double d = v.is_number() ? v.get<double>() : std::nan("");
        if (!(d == std::floor(d))) Fail(Key(key) + " must hold whole numbers only");
        if (d < min || d > max) Fail(Key(key) + ": " + Number(d) + " is out of range " + std::to_string(min) + ".." + std::to_string(max));
        out.push_back(int(d));
    }
    return out;
}

const nlohmann::json& Fields::Object(std::string_view key) const {
    const nlohmann::json* v = Get(key);
    if (!v) Fail(Key(key) + " is missing");
    if (!v->is_object()) Fail(Key(key) + " must be an object");
    return *v;
}

// Reads two hex digits per byte, in either case, with no "#" or other prefix.
std::optional<std::array<uint8_t, 4>> ParseHexBytes(std::string_view text) {
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts at 255 and is overwritten only by an eighth-digit pair, so six digits give an
    // opaque colour.
    std::array<uint8_t, 4> c{255, 255, 255, 255};
    for (size_t i = 0; i < text.size(); i += 2) {
        int value = 0;
        for (size_t k = i; k < i + 2; ++k) {
            char ch = text[k];
            int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
            if (digit < 0) return std::nullopt;
            // The first digit is the high one: "8f" gives 8 * 16 + 15 = 143.
            value = value * 16 + digit;
        }
        c[i / 2] = uint8_t(value);
    }
    return c;
}

std::optional<glm::vec4> ParseHexColor(std::string_view text) {
    auto b = ParseHexBytes(text);
    if (!b) return std::nullopt;
    // Maps 0..255 to 0..1, so that "ff" gives exactly 1 and "80" gives 128 / 255, about 0.502.
    return glm::vec4((*b)[0], (*b)[1], (*b)[2], (*b)[3]) / 255.0f;
}

}  // namespace skeleton::json
