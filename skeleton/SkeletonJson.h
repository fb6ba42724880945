// Reads skeleton data ("skeleton.json", format in docs/character-format.md): bones, slots,
// skins with region and mesh attachments, events and animations, every name and index
// checked. Attachments take their images from `atlas`; without an atlas they have none
// (region attachments then need an explicit size). Not a file reader: CharacterLoader.h
// reads the folder and hands the texts over.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "skeleton/Atlas.h"
#include "skeleton/LoadResult.h"
#include "skeleton/SkeletonData.h"

namespace skeleton {

// `file` names the file in messages, e.g. "dino/skeleton.json".
LoadResult<std::shared_ptr<SkeletonData>> ReadSkeletonJson(std::string_view text, std::shared_ptr<Atlas> atlas,
                                                           const std::string& file);

}  // namespace skeleton
