// Internal to the skeleton reader: the "events" and "animations" sections of a skeleton
// file. Throws json::JsonError; ReadSkeletonJson turns it into a LoadResult.
#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "skeleton/SkeletonData.h"

namespace skeleton::json {

// Bones, slots and skins must already be in `data` (names are checked against them).
// `scale` multiplies translation keys, as it does every other length of the file.
void ReadEvents(const nlohmann::json& events, SkeletonData& data, const std::string& file);
void ReadAnimations(const nlohmann::json& animations, SkeletonData& data, float scale, const std::string& file);

// True when some skin of `data` has an entry `name` for slot `slotIndex`.
bool AnySkinHas(const SkeletonData& data, int slotIndex, const std::string& name);

}  // namespace skeleton::json
