// `sketchory --list-characters`: every character of the asset tree's category pages, one
// line each, "category<TAB>index in category<TAB>name<TAB>body parts", in page order.
// Only each character's rig.json is read (the fields printed); a character whose rig is
// missing or lacks them is reported, not listed.
#pragma once
#include <cstdio>
#include <filesystem>

namespace app {

// 0 when every character's rig was read, 1 when some were not (they are named on `errors`).
int ListCharacters(const std::filesystem::path& assetDir, FILE* out, FILE* errors);

}  // namespace app
