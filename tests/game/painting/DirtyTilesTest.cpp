// Dirty tiles: marks clipped to the canvas and rounded out to whole tiles, checkpoints that
// split the history for several readers, and the runs a reader copies.
#include <gtest/gtest.h>

#include <vector>

#include "game/painting/DirtyTiles.h"

namespace Quillby::Sketchory {
// Googletest finds this printer by argument-dependent lookup, so it has to sit in the namespace of
// PixelRect. Without it a failed comparison would print raw bytes in place of the coordinates.
void PrintTo(const PixelRect& r, std::ostream* o) { *o << "{" << r.x0 << "," << r.y0 << "," << r.x1 << "," << r.y1 << "}"; }
}  // namespace Quillby::Sketchory

using Quillby::Sketchory::DirtyTiles;
using Quillby::Sketchory::PixelRect;

namespace {
// Keeps the callback order, and the tests compare whole vectors, so the order of the runs is
// checked too: tile row 0 before tile row 1, left to right within a row.
std::vector<PixelRect> Runs(const DirtyTiles& d, uint64_t since) {
    std::vector<PixelRect> runs;
    d.ForEachChangedRun(since, [&](PixelRect r) { runs.push_back(r); });
    return runs;
}

}  // namespace

TEST(DirtyTilesTest, MarksBecomeRunsOfWholeTilesClippedToTheCanvas) {
    // A 200 x 150 canvas: 4 x 3 tiles of 64, the last column 8 wide, the last row 22 high.
    const struct Case {
        const char* what;
        std::vector<PixelRect> marks;
        // For the mark 60,60,70,70 the last pixel is 69, so columns 0 and 1 and rows 0 and 1 are
        // touched. Runs join tiles along a row only, which gives two runs of 128 x 64 and not one
        // square.
        std::vector<PixelRect> runs;
    } cases[] = {
        {"one pixel", {{70, 10, 71, 11}}, {{64, 0, 128, 64}}},
        {"a rectangle across a tile border", {{60, 60, 70, 70}}, {{0, 0, 128, 64}, {0, 64, 128, 128}}},
        {"neighbours join, a gap splits", {{0, 0, 1, 1}, {64, 0, 65, 1}, {192, 0, 193, 1}},
         {{0, 0, 128, 64}, {192, 0, 200, 64}}},
        {"the far corner, clipped", {{190, 140, 500, 400}}, {{128, 128, 200, 150}}},
        {"wholly outside or empty: nothing", {{-50, -50, 0, 0}, {300, 0, 310, 10}, {10, 10, 10, 20}}, {}},
        {"negative corner clipped to 0", {{-20, -20, 5, 5}}, {{0, 0, 64, 64}}},
        {"a row band", {{0, 100, 200, 101}}, {{0, 64, 200, 128}}},
    };
    for (const Case& c : cases) {
        DirtyTiles d;
        d.Resize(200, 150);
        EXPECT_EQ(d.Columns(), 4);
        EXPECT_EQ(d.Rows(), 3);
        // A canvas counts as wholly changed after Resize, so reading has to start from a
        // checkpoint taken here. From 0, each case would report all 12 tiles whatever its marks.
        const uint64_t start = d.Checkpoint();
        for (const PixelRect& m : c.marks) d.MarkDirty(m);
        EXPECT_EQ(Runs(d, start), c.runs) << c.what;
    }
}

TEST(DirtyTilesTest, CheckpointsSplitTheHistoryForEachReader) {
    DirtyTiles d;
    d.Resize(128, 128);
    const uint64_t never = 0;
    EXPECT_EQ(Runs(d, never), (std::vector<PixelRect>{{0, 0, 128, 64}, {0, 64, 128, 128}})) << "a new canvas is all new";

    const uint64_t save = d.Checkpoint();
    EXPECT_TRUE(Runs(d, save).empty());
    d.MarkDirty(0, 0, 1, 1);
    const uint64_t undo = d.Checkpoint();  // a second reader, later
    d.MarkDirty(100, 100, 101, 101);
    // Reading does not use up the marks, and the checkpoint taken by the second reader hides
    // nothing from the first: it still sees both tiles, (0, 0) and (1, 1).
    EXPECT_EQ(Runs(d, save), (std::vector<PixelRect>{{0, 0, 64, 64}, {64, 64, 128, 128}}));
    EXPECT_EQ(Runs(d, undo), (std::vector<PixelRect>{{64, 64, 128, 128}})) << "the earlier mark is before this checkpoint";
    EXPECT_TRUE(d.ChangedSince(0, 0, save));
    EXPECT_FALSE(d.ChangedSince(0, 0, undo));
    EXPECT_FALSE(d.ChangedSince(1, 0, save));

    d.MarkRows(0, 1);
    EXPECT_TRUE(d.ChangedSince(0, 0, undo)) << "a tile marked again after a checkpoint counts again";
    const uint64_t beforeResize = d.Checkpoint();
    d.Resize(128, 128);
    EXPECT_TRUE(d.ChangedSince(0, 1, beforeResize)) << "a resize marks everything, even at the same size";
    const uint64_t after = d.Checkpoint();
    d.MarkAll();
    EXPECT_EQ(Runs(d, after).size(), 2u);
}

TEST(DirtyTilesTest, AnEmptyCanvasIgnoresMarks) {
    DirtyTiles d;
    d.MarkDirty(0, 0, 10, 10);
    d.MarkAll();
    // Reading since 0 reports every tile of a canvas, so an empty result shows that there are none
    // before the first Resize.
    EXPECT_TRUE(Runs(d, 0).empty());
    d.Resize(0, 5);
    d.MarkAll();
    EXPECT_TRUE(Runs(d, 0).empty());
}
