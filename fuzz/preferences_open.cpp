// Fuzzes the preference file reader: any bytes in the file must open as a valid store
// (possibly empty, with a log line), never crash, and a store that opened must save and
// reopen with the same values.
#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Preferences.h"
#include "fuzz/FuzzScratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = fuzz::ScratchFolder("prefs");
    const auto file = dir / "preferences.json";
    std::filesystem::remove(dir / "preferences.json.damaged");
    fuzz::WriteInput(file, data, size);
    engine::Preferences prefs;
    prefs.Open(file);
    prefs.SetInt("fuzz-marker", 7);
    if (!prefs.Save()) std::abort();
    engine::Preferences again;
    again.Open(file);
    if (again.GetInt("fuzz-marker", 0) != 7) std::abort();
    return 0;
}
