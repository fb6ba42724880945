// Writer of the ".dat" record (EncodeSaveData), the file helpers and the UTF-8 rule. The
// writer emits the fixed record sequence BinaryFormatter produces for SaveData; the
// reader is in NrbfSaveDataReader.cpp. Files go through engine/core/Files.
#include "game/painting/NrbfSaveData.h"

#include <bit>
#include <climits>

#include "engine/core/Files.h"
#include "game/painting/NrbfSaveDataFormat.h"

namespace Quillby::Sketchory {
namespace {
using namespace NrbfFormat;

// Lets a function that returns an optional report and leave in one statement; with a null error
// the text is dropped and the nullopt alone tells of the failure.
std::nullopt_t Fail(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return std::nullopt;
}

// Grows one buffer in file order. It checks no lengths itself, so the encoder has to refuse
// oversized strings and arrays before writing starts.
class ByteWriter {
public:
    explicit ByteWriter(size_t expected) { out.reserve(expected); }

    void Byte(uint8_t b) { out.push_back(b); }
    void Int32(int32_t value) {
        // The unsigned form gives the two's complement bytes, low byte first: 258 is written as 02
        // 01 00 00 and -1 as FF FF FF FF.
        uint32_t v = uint32_t(value);
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    }
    void Raw(std::span<const uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }
    // LengthPrefixedString: the UTF-8 byte count as a 7-bit varint, low group first.
    void String(std::string_view text) {
        uint32_t n = uint32_t(text.size());
        // A set top bit means another group follows. A length of 300 gives AC then 02; an empty
        // string gives the single byte 00.
        while (n >= 0x80) {
            out.push_back(uint8_t(n | 0x80));
            n >>= 7;
        }
        out.push_back(uint8_t(n));
        out.insert(out.end(), text.begin(), text.end());
    }

    std::vector<uint8_t> Take() { return std::move(out); }

private:
    std::vector<uint8_t> out;
};

}  // namespace

bool IsValidUtf8(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    size_t n = text.size(), i = 0;
    while (i < n) {
        uint8_t b = s[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        size_t extra;
        // min is the smallest code point that needs this many bytes, so an overlong form shows
        // after decoding: C0 80 decodes to 0, which is below 0x80.
        uint32_t cp, min;
        if ((b & 0xE0) == 0xC0) extra = 1, cp = b & 0x1F, min = 0x80;
        else if ((b & 0xF0) == 0xE0) extra = 2, cp = b & 0x0F, min = 0x800;
        else if ((b & 0xF8) == 0xF0) extra = 3, cp = b & 0x07, min = 0x10000;
        else return false;
        // n - i counts the lead byte too, so a three-byte form with two bytes left (2 <= 2) is
        // refused before the loop could read past the end.
        if (n - i <= extra) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) return false;
            cp = cp << 6 | (s[i + k] & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

std::optional<std::vector<uint8_t>> EncodeSaveData(const SaveData& data, const SaveDataLayout& layout,
                                                   std::string* error) {
    const std::optional<std::vector<uint8_t>>* arrays[kArrayCount] = {&data.savedPixels, &data.savedPixelsOnlyDrawn,
                                                                      &data.mtexture};
    if (data.path && (data.path->size() > INT32_MAX || !IsValidUtf8(*data.path)))
        return Fail(error, "the path is not valid UTF-8");
    if (layout.libraryName.size() > INT32_MAX || !IsValidUtf8(layout.libraryName))
        return Fail(error, "the library name is not valid UTF-8");
    // Only a capacity to reserve: an array shared by two members is counted twice, which costs
    // memory but does not change the output.
    size_t expected = 512 + layout.libraryName.size() + (data.path ? data.path->size() : 0);
    for (int i = 0; i < kArrayCount; ++i) {
        if (*arrays[i] && (*arrays[i])->size() > kSaveDataMaxArrayBytes)
            return Fail(error, "member \"" + std::string(kMemberNames[1 + i]) + "\" holds " +
                                   std::to_string((*arrays[i])->size()) + " bytes, over the limit of " +
                                   std::to_string(kSaveDataMaxArrayBytes));
        if (*arrays[i]) expected += (*arrays[i])->size();
    }

    // owner[i]: the array member whose record member i's reference names.
    int owner[kArrayCount];
    // j < i means owner[j] is already settled, so chains collapse onto the first holder:
    // sharesRecordWith {-1, 0, 1} with three equal arrays gives owner {0, 0, 0}.
    for (int i = 0; i < kArrayCount; ++i) {
        owner[i] = i;
        int j = layout.sharesRecordWith[i];
        if (j >= 0 && j < i && *arrays[i] && *arrays[j] && **arrays[i] == **arrays[j]) owner[i] = owner[j];
    }
    // Ids in member order from one counter shared with the root and the library.
    int32_t nextId = kFirstValueId;
    int32_t pathId = data.path ? nextId++ : 0;
    int32_t arrayIds[kArrayCount] = {};
    // An owner comes before its sharers, so its id exists when they look it up. With a path
    // present and the second array sharing the first's record, the path gets 3 and the arrays 4, 4
    // and 5.
    for (int i = 0; i < kArrayCount; ++i) {
        if (!*arrays[i]) continue;
        arrayIds[i] = owner[i] == i ? nextId++ : arrayIds[owner[i]];
    }

    ByteWriter w(expected);
    w.Byte(SerializedStreamHeader);
    w.Int32(kRootId);
    w.Int32(kNoHeaders);
    w.Int32(1);  // MajorVersion
    w.Int32(0);  // MinorVersion

    w.Byte(BinaryLibrary);
    w.Int32(kLibraryId);
    w.String(layout.libraryName);

    w.Byte(ClassWithMembersAndTypes);
    w.Int32(kRootId);
    w.String(kSaveDataClassName);
    w.Int32(kMemberCount);
    for (std::string_view name : kMemberNames) w.String(name);
    w.Raw(kMemberBinaryTypes);
    w.Raw(kMemberAdditionalInfos);
    w.Int32(kLibraryId);

    if (data.path) {
        w.Byte(BinaryObjectString);
        w.Int32(pathId);
        w.String(*data.path);
    } else {
        w.Byte(ObjectNull);
    }
    // These references go out before the array records they name, which is why the ids are
    // assigned before any writing.
    for (int i = 0; i < kArrayCount; ++i) {
        if (*arrays[i]) {
            w.Byte(MemberReference);
            w.Int32(arrayIds[i]);
        } else {
            w.Byte(ObjectNull);
        }
    }
    // Copying the bits keeps negative zero and NaN payloads exactly as they are in memory.
    for (float f : {data.targetCamPositionX, data.targetCamPositionY, data.targetCamPositionZ, data.targetCamSize})
        w.Int32(std::bit_cast<int32_t>(f));

    // Sharers are skipped, otherwise the same id would be written twice and the reader would
    // refuse the file as holding a duplicate.
    for (int i = 0; i < kArrayCount; ++i) {
        if (!*arrays[i] || owner[i] != i) continue;
        w.Byte(ArraySinglePrimitive);
        w.Int32(arrayIds[i]);
        w.Int32(int32_t((*arrays[i])->size()));
        w.Byte(kPrimitiveByte);
        w.Raw(**arrays[i]);
    }
    w.Byte(MessageEnd);
    return w.Take();
}

std::optional<SaveDataFile> ReadSaveDataFile(const std::filesystem::path& file, std::string* error) {
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadAll(file, &why, kSaveDataMaxFileBytes);
    if (!bytes) return Fail(error, why);
    std::optional<SaveDataFile> decoded = DecodeSaveData(*bytes, &why);
    // The decoder sees only bytes, so the file name is put in front of its text here.
    if (!decoded) return Fail(error, file.string() + ": " + why);
    return decoded;
}

bool WriteSaveDataFile(const std::filesystem::path& file, const SaveData& data, const SaveDataLayout& layout,
                       std::string* error) {
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = EncodeSaveData(data, layout, &why);
    // Encoding finishes before the file is touched, so data that is refused leaves an existing
    // drawing as it was.
    if (!bytes) {
        Fail(error, file.string() + ": " + why);
        return false;
    }
    return engine::Files::WriteAtomic(file, *bytes, error);
}

}  // namespace Quillby::Sketchory
