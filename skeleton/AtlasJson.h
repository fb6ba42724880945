// Reads an atlas description ("atlas.json", format in docs/character-format.md): pages
// with their sizes and sampling, and the regions packed on them. Page images are not
// loaded here (CharacterLoader.h does that); pages come back without textures.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "skeleton/Atlas.h"
#include "skeleton/LoadResult.h"

namespace skeleton {

// `file` names the file in messages, e.g. "dino/atlas.json".
LoadResult<std::shared_ptr<Atlas>> ReadAtlasJson(std::string_view text, const std::string& file);

}  // namespace skeleton
