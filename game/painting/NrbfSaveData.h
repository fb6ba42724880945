// The ".dat" file of a saved drawing: one SaveData record in the [MS-NRBF] binary layout,
// byte for byte as .NET's BinaryFormatter writes it. This is a reader and writer for that
// one record, not a general object-graph deserialiser: anything else is refused.
// Errors are returned as text, never thrown. Leans on engine/core/Files for file access.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/painting/SaveData.h"

namespace Quillby::Sketchory {

// The class name the record must carry, and the library name the game writes.
inline constexpr std::string_view kSaveDataClassName = "Quillby.Sketchory.SaveData";
inline constexpr std::string_view kSaveDataLibraryName =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Largest byte array accepted (and written): 256 MiB, far above a 2048 x 2048 canvas.
inline constexpr uint32_t kSaveDataMaxArrayBytes = 256u << 20;
// Largest ".dat" file ReadSaveDataFile reads: three full arrays and room for the rest.
inline constexpr uint64_t kSaveDataMaxFileBytes = 3 * uint64_t(kSaveDataMaxArrayBytes) + (16u << 20);

// What a file holds besides the field values: enough to write the same bytes again.
struct SaveDataLayout {
    // The library record's name. Readers ignore it; BinaryFormatter writes the declaring
    // assembly's display name.
    std::string libraryName = std::string(kSaveDataLibraryName);
    // One entry per array member (savedPixels, savedPixelsOnlyDrawn, mtexture): the index
    // (0-2) of an earlier array member whose array record this member refers to as well,
    // or -1 for a record of its own. BinaryFormatter writes one record per array object, so
    // two members holding the same array share one record. The writer honours an entry
    // only when both members are present with equal bytes; otherwise it writes a record of
    // the member's own, so no content is ever lost.
    std::array<int, 3> sharesRecordWith{-1, -1, -1};
};

struct SaveDataFile {
    SaveData data;
    SaveDataLayout layout;
};

// ---- Reading -------------------------------------------------------------------------
// Accepts exactly: the serialization header (version 1.0, root id naming the class
// record); one BinaryLibrary (any name); ClassWithMembersAndTypes "Quillby.Sketchory.
// SaveData" with the eight members, in order, with their types; the member values (path
// as BinaryObjectString or ObjectNull, each array as MemberReference or ObjectNull, the
// floats as raw bits); one ArraySinglePrimitive of bytes per referenced id, in any order;
// MessageEnd as the last byte. Several members may refer to one array record (each gets
// the bytes; the sharing is kept in the layout).
//
// Refuses, with one line of text in *error: truncation (the text starts "truncated"),
// other record types, other names or types, ids that are not positive, duplicate ids,
// references to ids no byte array has, array records no member refers to, arrays over
// kSaveDataMaxArrayBytes, strings that are not valid UTF-8, bytes after MessageEnd.
// No allocation is larger than the input.
std::optional<SaveDataFile> DecodeSaveData(std::span<const uint8_t> bytes, std::string* error = nullptr);

// ---- Writing -------------------------------------------------------------------------
// BinaryFormatter's bytes for `data`: object ids root 1, library 2, then the path string
// and the array records in member order (nulls take no id); string lengths are UTF-8
// byte counts. Fails (nullopt, *error) only for what the reader would refuse: a path or
// library name that is not valid UTF-8, or an array over kSaveDataMaxArrayBytes.
std::optional<std::vector<uint8_t>> EncodeSaveData(const SaveData& data, const SaveDataLayout& layout = {},
                                                   std::string* error = nullptr);

// ---- Files ---------------------------------------------------------------------------
// Reads and decodes `file`; the error text names the file.
std::optional<SaveDataFile> ReadSaveDataFile(const std::filesystem::path& file, std::string* error = nullptr);
// Encodes and replaces `file` atomically (a reader never sees a torn file); creates
// missing folders.
bool WriteSaveDataFile(const std::filesystem::path& file, const SaveData& data, const SaveDataLayout& layout = {},
                       std::string* error = nullptr);

// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates, at most
// U+10FFFF): the rule for every string the record carries.
bool IsValidUtf8(std::string_view text);

}  // namespace Quillby::Sketchory
