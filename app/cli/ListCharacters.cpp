#include "app/cli/ListCharacters.h"

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "skeleton/CharacterLoader.h"

namespace app {

int ListCharacters(const std::filesystem::path& assetDir, FILE* out, FILE* errors) {
    std::filesystem::path pagesFile = assetDir / "Characters" / "pages.json";
    std::string why;
    auto bytes = engine::Files::ReadAll(pagesFile, &why);
    if (!bytes) {
        std::fprintf(errors, "sketchory: %s\n", why.c_str());
        return 1;
    }
    auto doc = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (doc.is_discarded() || !doc.contains("pages") || !doc["pages"].is_array()) {
        std::fprintf(errors, "sketchory: %s: not a page list\n", pagesFile.c_str());
        return 1;
    }
    int status = 0;
    for (const auto& page : doc["pages"]) {
        if (!page.contains("tiles") || !page["tiles"].is_array()) continue;
        for (const auto& tile : page["tiles"]) {
            std::string path = tile.value("SpineObjPath", "");
            if (!engine::Files::IsSafeRelativePath(path)) {
                std::fprintf(errors, "sketchory: %s: unsafe template path \"%s\"\n", pagesFile.c_str(), path.c_str());
                status = 1;
                continue;
            }
            auto loaded = skeleton::LoadCharacter(assetDir / path);
            if (!loaded) {
                std::fprintf(errors, "sketchory: %s\n", loaded.error.c_str());
                status = 1;
                continue;
            }
            const auto& rig = loaded.value.rig;
            std::fprintf(out, "%s\t%s\t%s\t%zu\n", rig.CategroyName.c_str(), rig.CharacterIndexInCategroy.c_str(),
                         loaded.value.name.c_str(), rig.slotBodyParts.size());
        }
    }
    return status;
}

}  // namespace app
