// Internal to the ".dat" codec: the [MS-NRBF] record type bytes and the fixed class
// description of the SaveData record, shared by the reader and the writer. Not a public
// interface; include NrbfSaveData.h instead.
#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace Quillby::Sketchory::NrbfFormat {

// RecordTypeEnumeration values this record uses (and the two null runs it refuses).
enum RecordType : uint8_t {
    SerializedStreamHeader = 0x00,
    ClassWithMembersAndTypes = 0x05,
    BinaryObjectString = 0x06,
    MemberReference = 0x09,
    ObjectNull = 0x0A,
    MessageEnd = 0x0B,
    BinaryLibrary = 0x0C,
    ObjectNullMultiple256 = 0x0D,
    ObjectNullMultiple = 0x0E,
    ArraySinglePrimitive = 0x0F,
};

// BinaryTypeEnumeration and PrimitiveTypeEnumeration values.
inline constexpr uint8_t kBinaryTypePrimitive = 0, kBinaryTypeString = 1, kBinaryTypePrimitiveArray = 7;
inline constexpr uint8_t kPrimitiveByte = 2, kPrimitiveSingle = 11;

inline constexpr int kMemberCount = 8;
inline constexpr int kArrayCount = 3;  // members 1-3
inline constexpr std::array<std::string_view, kMemberCount> kMemberNames = {
    "path", "savedPixels", "savedPixelsOnlyDrawn", "mtexture",
    "targetCamPositionX", "targetCamPositionY", "targetCamPositionZ", "targetCamSize"};
inline constexpr std::array<uint8_t, kMemberCount> kMemberBinaryTypes = {
    kBinaryTypeString, kBinaryTypePrimitiveArray, kBinaryTypePrimitiveArray, kBinaryTypePrimitiveArray,
    kBinaryTypePrimitive, kBinaryTypePrimitive, kBinaryTypePrimitive, kBinaryTypePrimitive};
// AdditionalInfos, only for the members that carry one (the arrays and the floats).
inline constexpr std::array<uint8_t, 7> kMemberAdditionalInfos = {
    kPrimitiveByte, kPrimitiveByte, kPrimitiveByte,
    kPrimitiveSingle, kPrimitiveSingle, kPrimitiveSingle, kPrimitiveSingle};

inline constexpr int32_t kRootId = 1, kLibraryId = 2, kFirstValueId = 3;
inline constexpr int32_t kNoHeaders = -1;  // HeaderId: no header objects

}  // namespace Quillby::Sketchory::NrbfFormat
