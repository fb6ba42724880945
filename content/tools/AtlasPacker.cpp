// stb_rect_pack behind PackRectangles.
#include "content/tools/AtlasPacker.h"

#define STB_RECT_PACK_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_rect_pack.h>
#pragma GCC diagnostic pop

#include "content/tools/ContentError.h"

namespace content {

// Tries the candidate pages in order of growing area, each with a fresh packer, and returns the
// first that takes all the rectangles. Positions are written back into the caller's items only
// after a full success, so a failed try changes nothing.
PackedPage PackRectangles(std::vector<PackItem>& items, int padding, const std::string& file) {
    long area = 0;
    for (const PackItem& item : items) area += long(item.width + padding) * long(item.height + padding);
    // Candidate pages: powers of two, square first, then twice as wide.
    std::vector<std::pair<int, int>> sizes;
    for (int side = 64; side <= kMaxPageSide; side *= 2) {
        sizes.push_back({side, side});
        if (side * 2 <= kMaxPageSide) sizes.push_back({side * 2, side});
    }
    for (auto [w, h] : sizes) {
        // area counts each item with its padding, so a page below it cannot work and the packer is
        // not run.
        if (long(w) * long(h) < area) continue;
        // The border padding comes from packing into a page shrunk by it and shifting.
        const int innerW = w - padding, innerH = h - padding;
        // stb_rect_pack wants at least as many nodes as the target is wide; with fewer it may run
        // out and fail.
        std::vector<stbrp_node> nodes(static_cast<size_t>(innerW));
        stbrp_context context;
        stbrp_init_target(&context, innerW, innerH, nodes.data(), int(nodes.size()));
        stbrp_setup_heuristic(&context, STBRP_HEURISTIC_Skyline_BF_sortHeight);
        std::vector<stbrp_rect> rects(items.size());
        for (size_t i = 0; i < items.size(); ++i) {
            rects[i].id = int(i);
            rects[i].w = items[i].width + padding;
            rects[i].h = items[i].height + padding;
        }
        if (!stbrp_pack_rects(&context, rects.data(), int(rects.size()))) continue;
        // With padding 2, an item 10 wide is packed as 12: put at 0 it covers 2 to 12, and its
        // neighbour starts at 14.
        for (const stbrp_rect& r : rects) {
            items[size_t(r.id)].x = r.x + padding;
            items[size_t(r.id)].y = r.y + padding;
        }
        return {w, h};
    }
    Fail(file, "its pictures do not fit one " + std::to_string(kMaxPageSide) + "x" + std::to_string(kMaxPageSide) + " atlas page");
}

}  // namespace content
