// The "strings" command.
#include "content/tools/StringsCommand.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "content/tools/ContentError.h"
#include "content/tools/OutputFiles.h"

namespace content {

// Loads and checks every table by itself, then compares their key sets, and writes only after all
// have passed, so a bad table leaves the output folder as it was. The language comes from the
// input's file name and also names the output file.
const std::vector<std::string>& GameLanguages() {
    static const std::vector<std::string> names = {"English", "French", "Italian", "Japanese", "Portoguese",
                                                   "Spanish", "Russian", "Indonesian", "German"};
    return names;
}

int RunStringsCommand(const std::vector<std::string>& args) {
    if (args.size() < 2) Fail("strings", "usage: strings <output folder> <table.json>...");
    const std::filesystem::path outDir = args[0];
    struct Table {
        std::string file, language;
        nlohmann::ordered_json json;
    };
    std::vector<Table> tables;
    for (size_t i = 1; i < args.size(); ++i) {
        // The stem of "texts/French.json" is "French"; it must match a listed name exactly,
        // including case.
        Table t{args[i], std::filesystem::path(args[i]).stem().string(), {}};
        const auto& names = GameLanguages();
        if (std::find(names.begin(), names.end(), t.language) == names.end())
            Fail(t.file, "is named after no language of the game (English, French, Italian, Japanese, Portoguese, Spanish, Russian, Indonesian, German)");
        try {
            // A read failure throws ContentError, which the handler below does not catch, so it
            // keeps its own message.
            t.json = nlohmann::ordered_json::parse(ReadText(t.file));
        } catch (const nlohmann::json::exception& e) {
            Fail(t.file, std::string("is not valid JSON: ") + e.what());
        }
        if (!t.json.is_object() || t.json.empty()) Fail(t.file, "must be a non-empty object of key -> text");
        // The type is tested first because get<std::string>() throws on other types, and that
        // would happen outside the try block.
        for (const auto& [key, value] : t.json.items())
            if (!value.is_string() || value.get<std::string>().empty()) Fail(t.file, "key \"" + key + "\" must have a non-empty text");
        tables.push_back(std::move(t));
    }
    const Table& first = tables.front();
    for (const Table& t : tables) {
        // Both directions are needed: this pass finds keys the table lacks, the next one finds
        // extras. The first table is also compared with itself, which always matches.
        for (const auto& [key, value] : first.json.items())
            if (!t.json.contains(key)) Fail(t.file, "lacks key \"" + key + "\" that " + first.language + " has");
        for (const auto& [key, value] : t.json.items())
            if (!first.json.contains(key)) Fail(t.file, "has key \"" + key + "\" that " + first.language + " lacks");
    }
    // ordered_json keeps each table's own key order, so tables with equal keys may still list them
    // differently.
    for (const Table& t : tables) WriteFile(outDir / (t.language + ".json"), t.json.dump(1, '\t') + "\n");
    return 0;
}

}  // namespace content
