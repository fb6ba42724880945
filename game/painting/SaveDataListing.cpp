// The field listing of a SaveData record. Float texts go through std::to_chars, whose
// fixed-precision output is correctly rounded from the exact binary value.
#include "game/painting/SaveDataListing.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace Quillby::Sketchory {
namespace {

// Digits and decimal exponent of `magnitude` (> 0) rounded to `precision` digits,
// trailing zeros dropped: 0.1f at 7 digits gives ("1", -1).
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// Prints `magnitude` with `precision` significant digits, parses that text again and reports in
// `readsBack` whether the very same float came out. 0.1f at 7 digits prints as "1.000000e-01",
// which reads back, and the zeros are then dropped. The input must be finite and above zero;
// FloatText deals with the other values first.
Decimal Rounded(float magnitude, int precision, bool* readsBack) {
    char buf[64];
    auto end = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, precision - 1).ptr;
    std::string_view text(buf, size_t(end - buf));  // "d.dddddde+XX"
    float back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    *readsBack = std::bit_cast<uint32_t>(back) == std::bit_cast<uint32_t>(magnitude);
    size_t e = text.find('e');
    Decimal d;
    for (char c : text.substr(0, e))
        if (c != '.') d.digits += c;
    // from_chars accepts a leading '-' but not a '+', so a plus sign is stepped over: "e+07" is
    // parsed from "07", "e-01" from "-01".
    std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), d.exponent);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// .NET's general format: plain notation for exponents from -4 up to precision - 1.
std::string GeneralForm(const Decimal& d, int precision) {
    const std::string& g = d.digits;
    if (d.exponent > -5 && d.exponent < precision) {
        // Exponents -1 to -4 need none to three zeros after the point: digits "25" with exponent
        // -3 give "0.0025".
        if (d.exponent < 0) return "0." + std::string(size_t(-d.exponent - 1), '0') + g;
        size_t whole = size_t(d.exponent) + 1;
        // Digits that end before the units place are padded, so "1" with exponent 2 becomes "100";
        // otherwise the point goes after `whole` digits, "15" with exponent 0 giving "1.5".
        if (g.size() <= whole) return g + std::string(whole - g.size(), '0');
        return g.substr(0, whole) + "." + g.substr(whole);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "E%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return g.substr(0, 1) + (g.size() > 1 ? "." + g.substr(1) : "") + exp;
}

}  // namespace

std::string FloatText(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    std::string sign = std::signbit(value) ? "-" : "";
    float magnitude = std::fabs(value);
    // Zero has no leading digit to scale by, so it returns before Rounded; the sign was taken from
    // the sign bit because -0.0 < 0 is false.
    if (magnitude == 0) return sign + "0";
    bool readsBack = false;
    Decimal short7 = Rounded(magnitude, 7, &readsBack);
    // The precision also sets where scientific form begins. 10000000f reads back at 7 digits and,
    // with exponent 7, becomes "1E+07"; 16777216f needs 9 digits and stays "16777216".
    if (readsBack) return sign + GeneralForm(short7, 7);
    return sign + GeneralForm(Rounded(magnitude, 9, &readsBack), 9);
}

std::string FloatExact(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    // A float has at most 149 fraction digits (2^-149); 39 integer digits at most.
    char buf[200];
    // Widening to double is exact. The longest text is a sign, 39 digits, a point and 149 digits,
    // 190 characters, which fits the buffer.
    auto end = std::to_chars(buf, buf + sizeof buf, double(value), std::chars_format::fixed, 149).ptr;
    std::string text(buf, end);
    while (text.back() == '0') text.pop_back();
    // The point is always printed, so the zero trimming stops there at the latest and cannot eat
    // integer zeros: "100.000..." becomes "100." and then "100".
    if (text.back() == '.') text.pop_back();
    return text;
}

std::string FloatBits(float value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", unsigned(std::bit_cast<uint32_t>(value)));
    return buf;
}

std::string HexText(std::span<const uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

std::string QuoteText(std::string_view utf8) {
    std::string out = "\"";
    for (size_t i = 0; i < utf8.size(); ++i) {
        auto b = uint8_t(utf8[i]);
        // 0x100 lies outside the range of a byte, so it cannot be confused with a real control
        // code, U+0000 included.
        unsigned control = 0x100;  // none
        if (b < 0x20 || b == 0x7F) control = b;
        // U+0080-U+009F are C2 80 - C2 9F.
        else if (b == 0xC2 && i + 1 < utf8.size() && uint8_t(utf8[i + 1]) >= 0x80 && uint8_t(utf8[i + 1]) <= 0x9F)
            control = uint8_t(utf8[++i]);
        if (control != 0x100) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04X", control);
            out += buf;
        } else if (b == '"' || b == '\\') {
            out += '\\';
            out += char(b);
        } else {
            out += char(b);
        }
    }
    return out + "\"";
}

// `sha256` is called once for each array that is present, so it must hold a function then; an
// empty std::function would throw.
std::vector<std::string> ListSaveData(const SaveData& data, const Sha256Hex& sha256) {
    std::vector<std::string> lines;
    if (data.path) {
        lines.push_back("path=" + QuoteText(*data.path));
        lines.push_back("path.utf8_bytes=" + std::to_string(data.path->size()));
    } else {
        lines.push_back("path=null");
    }
    // Pointers to the optionals keep the pixel arrays from being copied into the table.
    const std::pair<const char*, const std::optional<std::vector<uint8_t>>*> arrays[] = {
        {"savedPixels", &data.savedPixels},
        {"savedPixelsOnlyDrawn", &data.savedPixelsOnlyDrawn},
        {"mtexture", &data.mtexture}};
    for (const auto& [name, bytes] : arrays) {
        std::string n = name;
        // Null and empty stay distinct: a null array gives one "=null" line, an empty one gives
        // length 0, its hash and an empty hex text.
        if (!*bytes) {
            lines.push_back(n + "=null");
            continue;
        }
        lines.push_back(n + ".length=" + std::to_string((*bytes)->size()));
        lines.push_back(n + ".sha256=" + sha256(**bytes));
        if ((*bytes)->size() <= kSaveDataListingHexLimit) lines.push_back(n + ".hex=" + HexText(**bytes));
    }
    const std::pair<const char*, float> floats[] = {{"targetCamPositionX", data.targetCamPositionX},
                                                    {"targetCamPositionY", data.targetCamPositionY},
                                                    {"targetCamPositionZ", data.targetCamPositionZ},
                                                    {"targetCamSize", data.targetCamSize}};
    for (const auto& [name, value] : floats) {
        std::string n = name;
        lines.push_back(n + "=" + FloatText(value));
        lines.push_back(n + ".exact=" + FloatExact(value));
        lines.push_back(n + ".bits=" + FloatBits(value));
    }
    return lines;
}

}  // namespace Quillby::Sketchory
