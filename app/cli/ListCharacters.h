// `sketchory --list-characters`: every character of the asset tree's category pages, one
// line each, "category<TAB>index in category<TAB>name<TAB>body parts", in page order.
// Each character is loaded with the runtime, so a broken one is reported, not listed.
#pragma once
#include <cstdio>
#include <filesystem>

namespace app {

// 0 when every listed character loaded, 1 when some did not (they are named on `errors`).
int ListCharacters(const std::filesystem::path& assetDir, FILE* out, FILE* errors);

}  // namespace app
