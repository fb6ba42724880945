// Reading the built asset tree in tests: where it is, its JSON and PNG files, the
// category pages as rows, and the game's fixed names (languages, categories, colours).
// Independent of the content tool's code on purpose, so the tests check its output
// against the game's rules rather than against itself. Leans on engine/gfx/Png.h.
#pragma once
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

namespace assettree {

namespace fs = std::filesystem;

inline fs::path Root() { return fs::path(SKETCHORY_BINARY_DIR) / "assets"; }

// A whole JSON file; a parse failure is reported as a JSON null so the caller's
// expectations fail with the file named.
nlohmann::json ReadJson(const fs::path& file);

// RGBA8, top row first (as in the file); empty (0 x 0) when the file is missing or bad.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    const uint8_t* At(int x, int y) const { return pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
    uint8_t* At(int x, int y) { return pixels.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
};
Image ReadImage(const fs::path& file);

// One tile of a category page, as pages.json lists it.
struct Tile {
    std::string category;
    int panelNumber = 0;
    int characterIndex = 0;
    std::string DrawingPath, SpineObjPath;
    std::vector<std::string> characterParts;
    std::string thumbnail, nameClip, nameText;
};
std::vector<Tile> Tiles();
// Test rows print as the template's path instead of raw bytes.
inline void PrintTo(const Tile& tile, std::ostream* os) { *os << tile.SpineObjPath; }

const std::vector<std::string>& Languages();   // the nine stored language names
const std::vector<std::string>& Categories();  // in category-number order
struct PaletteColour {
    const char* name;
    uint8_t r, g, b;
};
const std::vector<PaletteColour>& Palette();   // the ten colour buttons

// True when `file` is an Ogg Vorbis or WAV clip that the game's own readers decode to at
// least `minSeconds` of sound that is not silence.
bool IsPlayableClip(const fs::path& file, double minSeconds);

}  // namespace assettree
