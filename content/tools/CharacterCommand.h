// "character": builds one character template folder from its description (format in
// docs/adding-a-character.md): renders the body parts under the colour conventions, packs
// them into an atlas page, writes skeleton.json, atlas.json and rig.json, checks the result
// with the skeleton runtime's own readers, and draws a thumbnail of the setup pose.
#pragma once
#include <string>
#include <vector>

namespace content {

// args: <character.json> <output folder>
int RunCharacterCommand(const std::vector<std::string>& args);

}  // namespace content
