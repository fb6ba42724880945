// A SaveData record as text: one "field=value" line per fact, the listing that the
// sketchory-dat tool prints and tests compare. Not a parser. The SHA-256 is supplied by
// the caller, so the game library does not depend on a crypto library.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/painting/SaveData.h"

namespace Quillby::Sketchory {

// Lowercase hex SHA-256 of the bytes.
using Sha256Hex = std::function<std::string(std::span<const uint8_t>)>;

// Arrays up to this many bytes are listed in full as NAME.hex.
inline constexpr size_t kSaveDataListingHexLimit = 1024;

// The lines, without line ends, in member order:
//   path="..." and path.utf8_bytes=N             (path=null when null)
//   NAME.length, NAME.sha256, NAME.hex (<= 1024)  (NAME=null when null), per array
//   F=FloatText, F.exact=FloatExact, F.bits=FloatBits, per float
std::vector<std::string> ListSaveData(const SaveData& data, const Sha256Hex& sha256);

// JSON-style quoting: \" and \\ escaped, control characters (U+0000-U+001F, U+007F,
// U+0080-U+009F) as \uXXXX with uppercase hex, everything else as it stands.
std::string QuoteText(std::string_view utf8);

// The decimal .NET prints for a float with format "R": the 7-digit form when it reads
// back to the same float, else the 9-digit form; scientific ("1.401298E-45",
// "3.40282347E+38") when the exponent is below -4 or not below the digit count.
// "-0", "NaN", "Infinity" and "-Infinity" for the special values.
std::string FloatText(float value);

// The float's exact decimal value, in plain notation with no trailing zeros
// ("0.100000001490116119384765625", "-0").
std::string FloatExact(float value);

// The IEEE-754 bit pattern: "0x" and eight uppercase hex digits.
std::string FloatBits(float value);

// Lowercase hex of the bytes.
std::string HexText(std::span<const uint8_t> bytes);

}  // namespace Quillby::Sketchory
