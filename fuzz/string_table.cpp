// Fuzzes the string tables (Localization): any bytes as the English and another language's
// table must read as a table or be refused with a log line, and every text asked of it
// comes back (the key itself when missing), placeholders filled, without a crash.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "game/settings/Localization.h"

using Quillby::Core::Localization;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir = fuzz::ScratchFolder("strings");
    for (const char* language : {"English", "French"}) fuzz::WriteInput(dir / (std::string(language) + ".json"), data, size);
    Localization::SetLanguage("English");
    Localization::SetTablesFolder(dir);
    Localization::SetLanguage("French");
    if (Localization::Get("no such key in any table") != "no such key in any table") std::abort();
    Localization::Get("settings.title");
    Localization::Format("gate.question", {"{1}", "{0}{0}", ""});
    return 0;
}
