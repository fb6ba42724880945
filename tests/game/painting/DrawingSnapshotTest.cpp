// The snapshot of a saved body part, pixel kind by pixel kind.
#include <gtest/gtest.h>

#include <vector>

#include "game/painting/DrawingSnapshot.h"

using namespace Quillby::Sketchory;

// Paint is recognised by comparing the layer with its initial state. The alpha of an unpainted
// pixel does not come from the canvas: the second row has canvas alpha 255 and yields 0. In these
// rows the unpainted white and black layer pixels come out opaque and the other unpainted ones
// transparent.
TEST(DrawingSnapshotTest, UnpaintedIsWhitePaintedKeepsTheCanvasAlpha) {
    const struct Row {
        const char* what;
        uint8_t layer[4], initial[4], canvas[4], snapshot[4];
    } rows[] = {
        {"unpainted white interior", {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}},
        {"unpainted outline or outside", {225, 255, 255, 1}, {225, 255, 255, 1}, {76, 76, 76, 255}, {255, 255, 255, 0}},
        {"painted: layer colour, canvas alpha", {10, 20, 30, 255}, {255, 255, 255, 255}, {10, 20, 30, 128}, {10, 20, 30, 128}},
        {"painted outside the interior", {10, 20, 30, 255}, {225, 255, 255, 1}, {76, 76, 76, 0}, {10, 20, 30, 0}},
        {"painted black that equals nothing initial", {0, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}},
        {"paint equal to the initial layer counts as unpainted", {7, 7, 7, 9}, {7, 7, 7, 9}, {7, 7, 7, 255}, {255, 255, 255, 0}},
        {"unpainted black layer stays opaque", {0, 0, 0, 5}, {0, 0, 0, 5}, {0, 0, 0, 5}, {255, 255, 255, 255}},
    };
    for (const Row& r : rows) {
        std::vector<uint8_t> layer(r.layer, r.layer + 4), initial(r.initial, r.initial + 4), canvas(r.canvas, r.canvas + 4),
            out(4, 99);
        // The output starts at 99, a value no row expects, so a channel that the call leaves
        // unwritten fails the comparison.
        BuildDrawingSnapshot(layer, initial, canvas, out);
        EXPECT_EQ(out, std::vector<uint8_t>(r.snapshot, r.snapshot + 4)) << r.what;
    }
}
