// "pages": the category pages of the selection screen as data: per category (in the
// game's category order) its characters' tiles with `characterIndex`, `DrawingPath`,
// `SpineObjPath` and `characterParts`. Also checks the whole cast: every category filled
// with at least two characters, global indices unique, tile orders unique per page.
#pragma once
#include <string>
#include <vector>

namespace content {

// The twelve category names in the game's category order (numbers 0 to 11).
const std::vector<std::string>& GameCategories();

// args: <output pages.json> <character.json>...
int RunPagesCommand(const std::vector<std::string>& args);

}  // namespace content
