// Packs named rectangles onto one atlas page with stb_rect_pack (skyline, best fit),
// trying page sizes from small to large so the page is no bigger than it needs to be.
// Deterministic: the same input always gives the same placement. Not a multi-page packer:
// a character's parts fit one page of at most kMaxPageSide.
#pragma once
#include <string>
#include <vector>

namespace content {

constexpr int kMaxPageSide = 4096;

struct PackItem {
    std::string name;
    int width = 0, height = 0;
    int x = 0, y = 0;  // filled in: top-left corner on the page, y down
};

struct PackedPage {
    int width = 0, height = 0;
};

// Places every item with `padding` empty pixels between items and around the border.
// Throws ContentError naming `file` when they do not fit the largest page.
PackedPage PackRectangles(std::vector<PackItem>& items, int padding, const std::string& file);

}  // namespace content
