// Loads one character folder (format in docs/character-format.md): "atlas.json" and its
// page images, "skeleton.json" and "rig.json". Every name, index, length and file name is
// checked; the first problem found comes back as one error line naming the file and the
// item, and nothing of the character is kept (the caller skips it). Never throws, never
// logs. Leans on AtlasJson.h, SkeletonJson.h, CharacterRig.h and engine::Files.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "skeleton/CharacterRig.h"
#include "skeleton/LoadResult.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

struct CharacterData {
    std::string name;                           // the folder's name
    std::shared_ptr<SkeletonData> skeletonData; // with its atlas (page textures and materials)
    CharacterRigData rig;
};

// The three file names inside a character folder.
inline constexpr const char* kAtlasFile = "atlas.json";
inline constexpr const char* kSkeletonFile = "skeleton.json";
inline constexpr const char* kRigFile = "rig.json";

// Messages name files as "<folder name>/<file>", e.g. "dino/skeleton.json".
LoadResult<CharacterData> LoadCharacter(const std::filesystem::path& folder);

// The atlas alone, with its page images loaded: the straight-alpha texture as stored and a
// Premultiplied material drawing a premultiplied copy (the same texture when the page
// says its image is premultiplied already). Textures are named after their files.
LoadResult<std::shared_ptr<Atlas>> LoadAtlas(const std::filesystem::path& folder);

}  // namespace skeleton
