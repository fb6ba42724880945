// "art": one interface picture from an SVG source, optionally a template whose ${NAME}
// placeholders are filled in, rendered smooth at its own size or a given one.
// Not for body parts (CharacterBuild.h renders those under the colour conventions).
#pragma once
#include <string>
#include <vector>

namespace content {

// args: <source.svg> <output.png> [--size WxH] [--var NAME=VALUE]...
int RunArtCommand(const std::vector<std::string>& args);

// Replaces every ${NAME} of `text` by its value; throws ContentError naming `file` for a
// placeholder without a value. `vars` holds NAME=VALUE texts.
std::string FillTemplate(const std::string& text, const std::vector<std::string>& vars, const std::string& file);

}  // namespace content
