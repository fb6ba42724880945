// Reads pages.json and, per tile, only the character's rig.json: the four printed fields
// all live there (category, index in category, body parts) or in the folder's name. The
// atlas pages and the skeleton are not loaded; the full load is the content tests' job.
#include "app/cli/ListCharacters.h"

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "skeleton/CharacterLoader.h"

namespace app {
namespace {

std::optional<nlohmann::json> ReadJson(const std::filesystem::path& file, std::string& why) {
    auto bytes = engine::Files::ReadAll(file, &why);
    if (!bytes) return std::nullopt;
    auto doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        why = file.string() + ": not a JSON object";
        return std::nullopt;
    }
    return doc;
}

// The printed fields of one character folder, or an error line naming the file.
bool DescribeCharacter(const std::filesystem::path& folder, std::string& line, std::string& why) {
    const std::filesystem::path rigFile = folder / skeleton::kRigFile;
    auto rig = ReadJson(rigFile, why);
    if (!rig) return false;
    const auto category = rig->find("CategroyName"), index = rig->find("CharacterIndexInCategroy"),
               parts = rig->find("slotBodyParts");
    if (category == rig->end() || !category->is_string() || index == rig->end() || !index->is_string() ||
        parts == rig->end() || !parts->is_array()) {
        why = rigFile.string() + ": needs CategroyName, CharacterIndexInCategroy and slotBodyParts";
        return false;
    }
    line = category->get<std::string>() + "\t" + index->get<std::string>() + "\t" + folder.filename().string() +
           "\t" + std::to_string(parts->size()) + "\n";
    return true;
}

}  // namespace

int ListCharacters(const std::filesystem::path& assetDir, FILE* out, FILE* errors) {
    const std::filesystem::path pagesFile = assetDir / "Characters" / "pages.json";
    std::string why;
    auto doc = ReadJson(pagesFile, why);
    if (!doc) {
        std::fprintf(errors, "sketchory: %s\n", why.c_str());
        return 1;
    }
    if (!doc->contains("pages") || !(*doc)["pages"].is_array()) {
        std::fprintf(errors, "sketchory: %s: not a page list\n", pagesFile.c_str());
        return 1;
    }
    int status = 0;
    for (const auto& page : (*doc)["pages"]) {
        if (!page.contains("tiles") || !page["tiles"].is_array()) continue;
        for (const auto& tile : page["tiles"]) {
            const auto pathField = tile.find("SpineObjPath");
            const std::string path = pathField != tile.end() && pathField->is_string() ? pathField->get<std::string>() : "";
            if (!engine::Files::IsSafeRelativePath(path)) {
                std::fprintf(errors, "sketchory: %s: unsafe template path \"%s\"\n", pagesFile.c_str(), path.c_str());
                status = 1;
                continue;
            }
            std::string line;
            if (!DescribeCharacter(assetDir / path, line, why)) {
                std::fprintf(errors, "sketchory: %s\n", why.c_str());
                status = 1;
                continue;
            }
            std::fputs(line.c_str(), out);
        }
    }
    return status;
}

}  // namespace app
