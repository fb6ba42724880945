// Fuzzes the string tables (Localization): any bytes as the English and another language's
// table must read as a table or be refused with a log line, and every text asked of it
// comes back (the key itself when missing), placeholders filled, without a crash.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "game/settings/Localization.h"

using Quillby::Core::Localization;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("sketchory-fuzz-strings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        engine::Log::SetEnabled(false);
        return d;
    }();
    for (const char* language : {"English", "French"}) {
        std::ofstream out(dir / (std::string(language) + ".json"), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    Localization::SetLanguage("English");
    Localization::SetTablesFolder(dir);
    Localization::SetLanguage("French");
    if (Localization::Get("no such key in any table") != "no such key in any table") std::abort();
    Localization::Get("settings.title");
    Localization::Format("gate.question", {"{1}", "{0}{0}", ""});
    return 0;
}
