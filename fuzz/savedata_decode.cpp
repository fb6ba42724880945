// libFuzzer entry for the saved-drawing reader (DecodeSaveData): any input must be either
// refused with a reason or decoded into a record that writes and reads back unchanged.
// Not a test of BinaryFormatter compatibility; that is the fixtures' job.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "game/painting/NrbfSaveData.h"

using namespace Quillby::Sketchory;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    std::optional<SaveDataFile> file = DecodeSaveData(std::span<const uint8_t>(data, size), &error);
    if (!file) {
        if (error.empty()) std::abort();  // every refusal says why
        return 0;
    }
    // What was accepted must be writable, and the written bytes must read back the same.
    std::optional<std::vector<uint8_t>> written = EncodeSaveData(file->data, file->layout, &error);
    if (!written) std::abort();
    std::optional<SaveDataFile> again = DecodeSaveData(*written, &error);
    if (!again || !again->data.IsIdentical(file->data) || again->layout.libraryName != file->layout.libraryName ||
        again->layout.sharesRecordWith != file->layout.sharesRecordWith)
        std::abort();
    // A record in the writer's own form is written back byte for byte.
    std::optional<std::vector<uint8_t>> rewritten = EncodeSaveData(again->data, again->layout);
    if (!rewritten || *rewritten != *written) std::abort();
    return 0;
}
