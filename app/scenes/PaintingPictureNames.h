// The names of the painting scene's pictures that come in sets: the scene loads them, the
// palette names its entries after them, and the picture prefetch lists them ahead.
#pragma once

namespace app {

inline constexpr const char* kToolNames[] = {"Brush", "Pencil", "Roller", "Bucket", "Sticker", "Eraser"};  // UI/Tools/
inline constexpr const char* kColourOrder[] = {"Red",  "Orange", "Yellow", "Green", "Cyan",
                                               "Blue", "Purple", "Pink",   "Brown", "Black"};  // UI/Colors/
inline constexpr const char* kPatternNames[] = {"Dots", "Stripes", "Stars", "Hearts", "Zigzag", "Checks", "Flowers"};  // Patterns/
inline constexpr const char* kStickerNames[] = {"Star",    "Heart",     "Flower", "Sun",    "Rainbow", "Cloud",
                                                "Balloon", "Butterfly", "Moon",   "Smiley", "Fish"};  // Stickers/

}  // namespace app
