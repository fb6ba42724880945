// The "pages" command.
#include "content/tools/PagesCommand.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "content/tools/CharacterSource.h"
#include "content/tools/ContentError.h"
#include "content/tools/OutputFiles.h"

namespace content {

// Reads the whole cast first, checks ids and names across it, then builds one page per category by
// selecting, sorting and checking its characters, and writes the JSON only when everything has
// passed. The list of categories fixes both the order of the pages and their panel numbers, so
// moving a name in it renumbers pages.
const std::vector<std::string>& GameCategories() {
    static const std::vector<std::string> names = {"Insects", "Fantasy", "Pets",   "Sea_Animals", "Wild_Animals", "Farm_Animals",
                                                   "Aliens",  "Toys",    "Transport", "Robots",   "Alphabets",    "Numbers"};
    return names;
}

int RunPagesCommand(const std::vector<std::string>& args) {
    using Json = nlohmann::ordered_json;
    if (args.size() < 2) Fail("pages", "usage: pages <output pages.json> <character.json>...");
    std::vector<CharacterSource> cast;
    for (size_t i = 1; i < args.size(); ++i) {
        std::filesystem::path file = args[i];
        // Three steps up from the description reach the folder that holds the categories:
        // characters/Pets/cat/character.json leads to characters/lib.
        cast.push_back(ReadCharacterSource(file, file.parent_path().parent_path().parent_path() / "lib"));
    }
    std::map<int, std::string> ids;
    std::set<std::string> names;
    for (const CharacterSource& c : cast) {
        // On a duplicate, emplace leaves the earlier entry in place and returns it, which lets the
        // message name both files.
        if (auto [it, fresh] = ids.emplace(c.id, c.file); !fresh) Fail(c.file, "has id " + std::to_string(c.id) + ", which " + it->second + " has too");
        if (!names.insert(c.name).second) Fail(c.file, "has the name \"" + c.name + "\" of another character (drawing folders must differ)");
    }
    Json pages = Json::array();
    const auto& categories = GameCategories();
    for (size_t number = 0; number < categories.size(); ++number) {
        // Holds pointers into cast, which must not grow or be reordered while pages are being
        // built.
        std::vector<const CharacterSource*> page;
        for (const CharacterSource& c : cast)
            if (c.category == categories[number]) page.push_back(&c);
        std::sort(page.begin(), page.end(), [](const CharacterSource* a, const CharacterSource* b) { return a->order < b->order; });
        if (page.size() < 2) Fail(args[0], "category \"" + categories[number] + "\" has " + std::to_string(page.size()) + " characters; every category needs two or more");
        Json tiles = Json::array();
        for (size_t i = 0; i < page.size(); ++i) {
            // After sorting, one comparison finds both gaps and repeats: orders 1, 3 fail at the
            // second tile because 3 is not 2, and orders 1, 1 fail there too.
            const CharacterSource& c = *page[i];
            // characterIndex is the tile's 1-based position, which the next-character
            // flow uses as the index of the following tile: orders must run 1, 2, 3, ...
            if (c.order != int(i) + 1)
                Fail(c.file, "has order " + std::to_string(c.order) + " but is tile " + std::to_string(i + 1) + " of \"" + c.category +
                                 "\" (orders must run 1, 2, 3, ... without gaps or repeats)");
            // Two keys here differ only in the case of their first letter: characterIndex is the
            // position on this page, CharacterIndex the id that is unique across the cast.
            tiles.push_back({{"characterIndex", c.order},
                             {"DrawingPath", c.name},
                             {"SpineObjPath", "Characters/" + c.category + "/" + c.name},
                             {"characterParts", c.paint},
                             {"CharacterIndex", c.id},
                             {"nameClip", "Characters/" + c.name},
                             {"nameText", "character." + c.name},
                             {"thumbnail", "Characters/" + c.category + "/" + c.name + "/thumbnail"}});
        }
        // panelNumber counts from 0, unlike the tile positions, which count from 1.
        pages.push_back({{"CategroyName", categories[number]}, {"panelNumber", int(number)}, {"tiles", std::move(tiles)}});
    }
    Json out = {{"format", "sketchory-pages 1"}, {"characterCount", int(cast.size())}, {"pages", std::move(pages)}};
    WriteFile(args[0], out.dump(1, ' ') + "\n");
    return 0;
}

}  // namespace content
