// The compact description a character is made from ("character.json", documented in
// docs/adding-a-character.md): identity and presentation settings, the parts drawn as SVG
// fragments in one sheet (pixels, y down) with the joint each part turns about, the
// painting order, and the animations by name. A description may start from a template
// in characters/lib/ whose ${NAME} placeholders its "vars" fill in; its own keys then
// replace the template's. Parsing checks everything that can be checked without drawing.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace content {

struct PartSource {
    std::string name;     // slot, attachment, region and bone name
    std::string parent;   // the part whose bone carries this one's; "root" for the root bone
    double jointX = 0, jointY = 0;  // sheet pixels
    std::string role;     // how animations move its bone (AnimationPresets.h); may be empty
    double swing = 1;     // scales the role's movement
    std::string svg;      // fragment in sheet coordinates (none for copies)
    bool extra = false;   // shown only when animated: hidden while painting, may use any colour
    std::string copyOf;   // duplicate: draws that part's picture (and shows its painting)
    bool mirror = false;  // copies only: flipped left to right about its joint
    std::string voice;    // clip name spoken when this part becomes the one being painted
    std::string anim;     // animation played when this part is finished; empty: none
};

struct CharacterSource {
    std::string file;       // the description, for messages
    std::string name;       // folder, drawing folder and name-clip key
    int id = 0;             // global character index (stable: finished marks key on it)
    std::string category;   // one of the twelve category names
    int order = 0;          // 1-based tile position on the category page
    std::string background; // rrggbb
    double camSizeAtEnd = 10;
    std::string appreciation;  // clip name; empty: none
    bool leftFaced = false, replayOnly = false;
    double sheetWidth = 1000, sheetHeight = 1000;
    double groundX = 500, groundY = 900;  // the skeleton's origin on the sheet
    std::vector<PartSource> parts;        // draw order, back to front
    std::vector<std::string> paint;       // painting order (part names)
    int number = 0;                       // numeral characters: 2 to 10
    std::string numberSprite1, numberSprite2;
    std::vector<std::string> animations;  // preset names; 0 idle, 1 walk

    const PartSource* Find(const std::string& partName) const;
};

// Reads and checks a description. `library` is the folder templates are looked up in.
// Throws ContentError naming the description on the first problem.
CharacterSource ReadCharacterSource(const std::filesystem::path& file, const std::filesystem::path& library);

}  // namespace content
