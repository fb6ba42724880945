// Reader of the ".dat" record (DecodeSaveData). The record's shape is fixed, so this reads
// it as one expected sequence of records rather than interpreting an object graph; every
// length is checked against the bytes left before anything is read or allocated.
#include <bit>
#include <cstdio>

#include "game/painting/NrbfSaveData.h"
#include "game/painting/NrbfSaveDataFormat.h"

namespace Quillby::Sketchory {
namespace {
using namespace NrbfFormat;

std::string ByteText(uint8_t b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", b);
    return buf;
}

// A name from the file, quoted and cut short for an error message.
std::string Shown(std::string_view text) {
    constexpr size_t kMax = 60;
    std::string_view cut = text.substr(0, kMax);
    // text[cut.size()] is the first byte left out; if it is a continuation byte, the cut falls
    // inside a character. For a three-byte character at bytes 59 to 61, the cut shrinks from 60 to
    // 59 and stops at the lead byte, so the message stays valid UTF-8.
    if (cut.size() < text.size()) {
        while (!cut.empty() && (uint8_t(text[cut.size()]) & 0xC0) == 0x80) cut.remove_suffix(1);
    }
    std::string out = "\"";
    // Control characters from the file, line breaks among them, become question marks so that the
    // error stays one line.
    for (char c : cut) out += (uint8_t(c) < 0x20 || c == 0x7F) ? '?' : c;
    out += cut.size() < text.size() ? "...\"" : "\"";
    return out;
}

// A bounds-checked read position over the input. Each read either succeeds and advances or records
// an error and returns false, after which the caller is expected to stop; the reads do not look at
// an earlier error themselves.
class Cursor {
public:
    explicit Cursor(std::span<const uint8_t> bytes) : bytes(bytes) {}

    size_t Offset() const { return pos; }
    // pos never passes the end, so this unsigned subtraction cannot wrap.
    size_t Left() const { return bytes.size() - pos; }
    const std::string& Error() const { return error; }

    // Keeps the first failure: once something is wrong, the rest is not looked at.
    bool Fail(std::string text) {
        if (error.empty()) error = std::move(text);
        return false;
    }
    bool FailAt(size_t offset, const std::string& text) {
        return Fail(text + " (at byte " + std::to_string(offset) + ")");
    }

    bool Byte(uint8_t& out, std::string_view what) {
        if (Left() < 1) return Truncated(what);
        out = bytes[pos++];
        return true;
    }

    bool Int32(int32_t& out, std::string_view what) {
        std::span<const uint8_t> raw;
        if (!Bytes(4, raw, what)) return false;
        // Each byte is widened to uint32_t before shifting; as a plain int, a high byte of 0x80 or
        // more shifted by 24 would not fit.
        out = int32_t(uint32_t(raw[0]) | uint32_t(raw[1]) << 8 | uint32_t(raw[2]) << 16 | uint32_t(raw[3]) << 24);
        return true;
    }

    // An object or library id: ids the writer hands out are positive.
    bool Id(int32_t& out, std::string_view what) {
        // Taken before the read, so the error points at the id's first byte and not past it.
        size_t at = pos;
        if (!Int32(out, what)) return false;
        if (out <= 0) return FailAt(at, std::string(what) + " " + std::to_string(out) + " is not a valid id");
        return true;
    }

    // Hands out a view into the input, not a copy, so it is valid only as long as the input is.
    // Comparing n with what is left, instead of adding it to pos, cannot overflow; on failure the
    // position stays put.
    bool Bytes(size_t n, std::span<const uint8_t>& out, std::string_view what) {
        if (Left() < n) return Truncated(what);
        out = bytes.subspan(pos, n);
        pos += n;
        return true;
    }

    // LengthPrefixedString: a 7-bit varint of the UTF-8 byte count (at most 5 bytes, at
    // most INT32_MAX), then the bytes, which must be valid UTF-8.
    bool String(std::string& out, std::string_view what) {
        size_t at = pos;
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            uint8_t b;
            if (!Byte(b, what)) return false;
            // The fifth byte may carry only three bits, since four groups already hold 28. 0x07
            // there gives at most INT32_MAX; a higher bit or a continuation flag is refused, which
            // also ends the loop.
            if (i == 4 && (b & 0xF8) != 0) return FailAt(at, "the length of " + std::string(what) + " does not fit");
            length |= uint32_t(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        std::span<const uint8_t> raw;
        // The length is held against the remaining bytes before the string is filled, so a tiny
        // file claiming a huge string causes no huge allocation.
        if (!Bytes(length, raw, what)) return false;
        out.assign(raw.begin(), raw.end());
        if (!IsValidUtf8(out)) return FailAt(at, std::string(what) + " is not valid UTF-8");
        return true;
    }

private:
    bool Truncated(std::string_view what) {
        return Fail("truncated: the file ends inside " + std::string(what) + " (file is " +
                    std::to_string(bytes.size()) + " bytes)");
    }

    std::span<const uint8_t> bytes;
    size_t pos = 0;
    std::string error;
};

// Walks the records once from front to back, collecting values in out and ids in usedIds and
// references. Meant for a single Read call, because that call consumes the cursor and moves the
// result away.
class RecordReader {
public:
    explicit RecordReader(std::span<const uint8_t> bytes) : in(bytes) {}

    std::optional<SaveDataFile> Read(std::string* error) {
        // The order is that of the file, and later steps lean on earlier ones: Class compares with
        // the ids from Header and Library, ArrayRecords needs the references gathered by Values,
        // and Resolve needs the finished array list. The first false stops the chain, so a partly
        // filled result never gets out.
        if (Header() && Library() && Class() && Values() && ArrayRecords() && Resolve()) return std::move(out);
        if (error) *error = in.Error();
        return std::nullopt;
    }

private:
    bool Header() {
        uint8_t type;
        int32_t headerId, major, minor;
        if (!in.Byte(type, "the serialization header")) return false;
        if (type != SerializedStreamHeader)
            return in.Fail("not a saved drawing: the file starts with " + ByteText(type) +
                           ", not an [MS-NRBF] serialization header (0x00)");
        if (!in.Int32(rootId, "the serialization header") || !in.Int32(headerId, "the serialization header") ||
            !in.Int32(major, "the serialization header") || !in.Int32(minor, "the serialization header"))
            return false;
        if (major != 1 || minor != 0)
            return in.Fail("unsupported [MS-NRBF] version " + std::to_string(major) + "." + std::to_string(minor) +
                           " (expected 1.0)");
        return true;  // HeaderId says whether header objects follow; this record has none to read
    }

    bool Expect(RecordType expected, const char* name) {
        // Remembers where the type byte stands so that a mismatch is reported at that byte.
        size_t at = in.Offset();
        uint8_t type;
        if (!in.Byte(type, std::string("the ") + name + " record")) return false;
        if (type != expected)
            return in.FailAt(at, std::string("expected a ") + name + " record (" + ByteText(expected) + "), found " +
                                     ByteText(type));
        return true;
    }

    bool Library() {
        return Expect(BinaryLibrary, "BinaryLibrary") && in.Id(libraryId, "the library id") &&
               in.String(out.layout.libraryName, "the library name");
    }

    bool Class() {
        if (!Expect(ClassWithMembersAndTypes, "ClassWithMembersAndTypes")) return false;
        size_t at = in.Offset();
        int32_t classId;
        if (!in.Id(classId, "the class record's id")) return false;
        // Root and library share one id space, so this clash is checked before the comparison with
        // the header's root id.
        if (classId == libraryId) return in.FailAt(at, "duplicate object id " + std::to_string(classId));
        if (classId != rootId)
            return in.Fail("the header's root id " + std::to_string(rootId) + " does not name the class record (id " +
                           std::to_string(classId) + ")");
        std::string name;
        if (!in.String(name, "the class name")) return false;
        if (name != kSaveDataClassName)
            return in.Fail("the record is of class " + Shown(name) + ", not \"" + std::string(kSaveDataClassName) +
                           "\"");
        int32_t count;
        if (!in.Int32(count, "the member count")) return false;
        if (count != kMemberCount)
            return in.Fail("the class has " + std::to_string(count) + " members, expected " +
                           std::to_string(kMemberCount));
        for (int i = 0; i < kMemberCount; ++i) {
            if (!in.String(name, "a member name")) return false;
            if (name != kMemberNames[i])
                return in.Fail("member " + std::to_string(i + 1) + " is " + Shown(name) + ", expected \"" +
                               std::string(kMemberNames[i]) + "\"");
        }
        std::span<const uint8_t> types, infos;
        if (!in.Bytes(kMemberBinaryTypes.size(), types, "the member types")) return false;
        for (int i = 0; i < kMemberCount; ++i) {
            if (types[i] != kMemberBinaryTypes[i])
                return in.Fail("member \"" + std::string(kMemberNames[i]) + "\" has binary type " +
                               std::to_string(types[i]) + ", expected " + std::to_string(kMemberBinaryTypes[i]));
        }
        if (!in.Bytes(kMemberAdditionalInfos.size(), infos, "the member types")) return false;
        // The path carries no additional info, so entry i describes member i + 1: entry 3 is the
        // primitive type of targetCamPositionX, member index 4.
        for (size_t i = 0; i < infos.size(); ++i) {
            if (infos[i] != kMemberAdditionalInfos[i])
                return in.Fail("member \"" + std::string(kMemberNames[i + 1]) + "\" has primitive type " +
                               std::to_string(infos[i]) + ", expected " + std::to_string(kMemberAdditionalInfos[i]));
        }
        at = in.Offset();
        int32_t classLibrary;
        // A plain Int32 is enough here: the value must equal libraryId, which was already checked
        // to be positive.
        if (!in.Int32(classLibrary, "the class record's library id")) return false;
        if (classLibrary != libraryId)
            return in.FailAt(at, "the class names library id " + std::to_string(classLibrary) +
                                     ", but the library record is id " + std::to_string(libraryId));
        // Seeds the duplicate check; the path string and the array records add their ids as they
        // are read.
        usedIds = {classId, libraryId};
        return true;
    }

    bool IsUsed(int32_t id) const {
        for (int32_t used : usedIds)
            if (used == id) return true;
        return false;
    }

    // A null run would stand for several members at once; BinaryFormatter writes one
    // ObjectNull per member, so a run here means the file was not written by it.
    bool BadValue(int member, uint8_t type, size_t at, const char* expected) {
        std::string what = "member \"" + std::string(kMemberNames[member]) + "\": ";
        if (type == ObjectNullMultiple || type == ObjectNullMultiple256)
            return in.FailAt(at, what + "null runs (" + ByteText(type) + ") are not accepted for class members");
        return in.FailAt(at, what + "expected " + expected + " or ObjectNull (0x0A), found " + ByteText(type));
    }

    bool Values() {
        size_t at = in.Offset();
        uint8_t type;
        if (!in.Byte(type, "the path value")) return false;
        if (type == BinaryObjectString) {
            size_t idAt = in.Offset();
            int32_t id;
            if (!in.Id(id, "the path string's id")) return false;
            if (IsUsed(id)) return in.FailAt(idAt, "duplicate object id " + std::to_string(id));
            usedIds.push_back(id);
            // Made present before reading, so an empty path stays distinct from a null one, which
            // is left as nullopt.
            out.data.path.emplace();
            if (!in.String(*out.data.path, "the path")) return false;
        } else if (type != ObjectNull) {
            return BadValue(0, type, at, "BinaryObjectString (0x06)");
        }
        for (int i = 0; i < kArrayCount; ++i) {
            at = in.Offset();
            if (!in.Byte(type, "an array member's value")) return false;
            if (type == MemberReference) {
                // The target normally comes later in the file, so the id is only noted here. One
                // that names the path string or the class gets this far and is refused in Resolve,
                // where no array carries it.
                if (!in.Id(references[i], "a member reference")) return false;
            } else if (type != ObjectNull) {
                return BadValue(1 + i, type, at, "MemberReference (0x09)");
            }
        }
        float* floats[] = {&out.data.targetCamPositionX, &out.data.targetCamPositionY, &out.data.targetCamPositionZ,
                           &out.data.targetCamSize};
        for (float* f : floats) {
            // Read as raw bits and not range-checked, so NaN and infinities pass through
            // unchanged.
            int32_t bits;
            if (!in.Int32(bits, "the camera values")) return false;
            *f = std::bit_cast<float>(bits);
        }
        return true;
    }

    // Null members hold 0 in references, and ids read through Id are positive, so a null member
    // never counts as a match.
    bool IsReferenced(int32_t id) const {
        for (int32_t ref : references)
            if (ref == id) return true;
        return false;
    }

    bool ArrayRecords() {
        // Ends at MessageEnd or at the first error. Since an id must be both unused and
        // referenced, at most three records can be accepted, however long the file is.
        for (;;) {
            size_t at = in.Offset();
            uint8_t type;
            if (!in.Byte(type, "the record list (MessageEnd is missing)")) return false;
            if (type == MessageEnd) break;
            if (type != ArraySinglePrimitive)
                return in.FailAt(at, "unexpected record type " + ByteText(type) +
                                         " where an ArraySinglePrimitive (0x0F) or MessageEnd (0x0B) belongs");
            int32_t id, length;
            uint8_t primitive;
            size_t idAt = in.Offset();
            if (!in.Id(id, "an array record's id")) return false;
            std::string name = "array record " + std::to_string(id);
            if (IsUsed(id)) return in.FailAt(idAt, "duplicate object id " + std::to_string(id));
            if (!IsReferenced(id)) return in.FailAt(idAt, name + " is not referred to by any member");
            usedIds.push_back(id);
            if (!in.Int32(length, "an array record's length")) return false;
            // Checked while still signed, because the cast below would turn -1 into 4294967295 and
            // report it as an oversized array.
            if (length < 0) return in.FailAt(idAt, name + " has a negative length");
            if (uint32_t(length) > kSaveDataMaxArrayBytes)
                return in.FailAt(idAt, name + " holds " + std::to_string(length) + " bytes, over the limit of " +
                                           std::to_string(kSaveDataMaxArrayBytes));
            if (!in.Byte(primitive, "an array record's element type")) return false;
            if (primitive != kPrimitiveByte)
                return in.FailAt(idAt, name + " holds primitive type " + std::to_string(primitive) +
                                           ", expected bytes (2)");
            std::span<const uint8_t> content;
            if (!in.Bytes(size_t(length), content, "the bytes of " + name)) return false;
            // Stores the view only; the bytes are copied in Resolve, once the whole file has been
            // accepted as well formed.
            arrays.push_back({id, content});
        }
        if (in.Left() != 0)
            return in.FailAt(in.Offset(), std::to_string(in.Left()) + " bytes follow the end of the message");
        return true;
    }

    // Turns the noted references into member contents. Each member gets its own copy even where a
    // record is shared, so changing one array later does not affect another.
    bool Resolve() {
        std::optional<std::vector<uint8_t>>* members[] = {&out.data.savedPixels, &out.data.savedPixelsOnlyDrawn,
                                                           &out.data.mtexture};
        for (int i = 0; i < kArrayCount; ++i) {
            if (references[i] == 0) continue;
            const ArrayRecord* found = nullptr;
            for (const ArrayRecord& a : arrays)
                if (a.id == references[i]) found = &a;
            if (!found)
                return in.Fail("member \"" + std::string(kMemberNames[1 + i]) + "\" refers to id " +
                               std::to_string(references[i]) + ", which is no byte array in the file");
            // A record of length 0 gives a present, empty array, unlike a null member, which was
            // skipped above and stays nullopt.
            members[i]->emplace(found->bytes.begin(), found->bytes.end());
            // Takes the first earlier member with the same reference: when all three name id 4,
            // sharesRecordWith becomes {-1, 0, 0}, and EncodeSaveData writes a single record again
            // as long as the contents stay equal.
            for (int j = 0; j < i; ++j) {
                if (references[j] == references[i]) {
                    out.layout.sharesRecordWith[i] = j;
                    break;
                }
            }
        }
        return true;
    }

    // The bytes are a view into the caller's input, so these entries must not outlive it.
    struct ArrayRecord {
        int32_t id;
        std::span<const uint8_t> bytes;
    };

    Cursor in;
    SaveDataFile out;
    // The starting 0 is no valid id; Header and Library replace both before Class compares them.
    int32_t rootId = 0, libraryId = 0;
    std::vector<int32_t> usedIds;                // every object and library id seen so far
    std::array<int32_t, kArrayCount> references{};  // 0: the member is null
    std::vector<ArrayRecord> arrays;             // at most kArrayCount: each must be referenced
};

}  // namespace

// The input has to stay alive only during this call, because the returned strings and arrays are
// copies.
std::optional<SaveDataFile> DecodeSaveData(std::span<const uint8_t> bytes, std::string* error) {
    return RecordReader(bytes).Read(error);
}

}  // namespace Quillby::Sketchory
