// Test-side readers of the asset tree.
#include "tests/content/AssetTree.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Files.h"
#include "engine/gfx/Png.h"

namespace assettree {

// A file that can't be opened gives the same null as one that doesn't parse, so callers need a
// single check, as Tiles does with is_object.
nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    if (!in) return nullptr;
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception&) {
        return nullptr;
    }
}

Image ReadImage(const fs::path& file) {
    Image image;
    auto bytes = engine::Files::ReadAll(file);
    if (!bytes) return image;
    engine::PngImage png = engine::DecodePng(*bytes, engine::RowOrder::TopDown);
    if (!png.ok) return image;
    image.width = png.width;
    image.height = png.height;
    image.pixels = std::move(png.pixels);
    return image;
}

// Flattens the pages into one list and keeps the file's order, which the cast tests compare with
// the category order. An unreadable pages.json gives an empty list, not an error, so a caller has
// to check for that itself.
std::vector<Tile> Tiles() {
    std::vector<Tile> out;
    nlohmann::json pages = ReadJson(Root() / "Characters" / "pages.json");
    if (!pages.is_object()) return out;
    for (const auto& page : pages["pages"])
        for (const auto& t : page["tiles"]) {
            Tile tile;
            // The key is spelled as the file spells it; a corrected spelling here would find
            // nothing and leave every category empty.
            tile.category = page.value("CategroyName", "");
            // The fallback -1 matches no position in Categories, so a page without a number fails
            // the test instead of passing as the first category.
            tile.panelNumber = page.value("panelNumber", -1);
            tile.characterIndex = t.value("characterIndex", 0);
            tile.DrawingPath = t.value("DrawingPath", "");
            tile.SpineObjPath = t.value("SpineObjPath", "");
            tile.characterParts = t.value("characterParts", std::vector<std::string>{});
            tile.thumbnail = t.value("thumbnail", "");
            tile.nameClip = t.value("nameClip", "");
            tile.nameText = t.value("nameText", "");
            out.push_back(std::move(tile));
        }
    return out;
}

// The names also serve as folder names under Audio/Voices, so their spelling has to match the
// folders exactly.
const std::vector<std::string>& Languages() {
    static const std::vector<std::string> names = {"English", "French", "Italian", "Japanese", "Portoguese",
                                                   "Spanish", "Russian", "Indonesian", "German"};
    return names;
}

// A category's number is its position here, from 0 for Insects to 11 for Numbers, so reordering
// changes what the tests expect. Returning a reference to one static list also lets a caller take
// begin and end from separate calls.
const std::vector<std::string>& Categories() {
    static const std::vector<std::string> names = {"Insects", "Fantasy", "Pets",      "Sea_Animals", "Wild_Animals", "Farm_Animals",
                                                   "Aliens",  "Toys",    "Transport", "Robots",      "Alphabets",    "Numbers"};
    return names;
}

const std::vector<PaletteColour>& Palette() {
    static const std::vector<PaletteColour> colours = {
        {"Yellow", 255, 239, 64}, {"Red", 255, 0, 0},   {"Purple", 146, 70, 255}, {"Orange", 255, 148, 16}, {"Green", 71, 187, 14},
        {"Black", 0, 0, 0},       {"Blue", 0, 0, 255},  {"Cyan", 0, 255, 255},    {"Pink", 231, 38, 239},   {"Brown", 199, 112, 20}};
    return colours;
}

// The extension is compared with case, so "A.OGG" is refused before any decoding.
bool IsPlayableClip(const fs::path& file, double minSeconds) {
    const std::string ext = file.extension().string();
    if (ext != ".ogg" && ext != ".wav") return false;
    engine::AudioClipLoad loaded = engine::AudioClip::Load(file);
    if (!loaded) return false;
    // The decoded sound must be more than silence padding.
    int peak = 0;
    // Samples are widened to int before abs, so -32768 becomes 32768, which 16 bits could not
    // hold.
    for (int16_t s : loaded.clip->Samples()) peak = std::max(peak, std::abs(int(s)));
    return loaded.clip->Length() >= minSeconds && peak > 1000;
}

}  // namespace assettree
