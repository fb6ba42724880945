// The canvas history on its own: edits of every shape (one pixel, across tile borders, the
// partial tiles of an odd-sized canvas, one buffer only, the whole canvas) undo and redo to
// the exact bytes; the 51st step drops the oldest, and so do steps beyond the byte ceiling;
// a new step drops what could be redone; an unchanged canvas makes no step; buffers that do
// not fit are refused; undo and redo mark the tiles they write for the save.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "game/painting/CanvasHistory.h"

using Quillby::Sketchory::CanvasHistory;

namespace {

struct Canvas {
    Canvas(int w, int h) : w(w), h(h), pixels(size_t(w) * size_t(h) * 4), drawn(pixels.size()) {
        for (size_t i = 0; i < pixels.size(); ++i) {
            pixels[i] = uint8_t(i % 4 == 3 ? 255 : 250);
            drawn[i] = uint8_t(i % 4 == 3 ? 1 : 225);
        }
    }
    void Paint(std::vector<uint8_t>& buffer, int x0, int y0, int x1, int y1, uint8_t value) {
        for (int y = std::max(y0, 0); y < std::min(y1, h); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, w); ++x)
                for (int c = 0; c < 4; ++c) buffer[(size_t(y) * size_t(w) + size_t(x)) * 4 + size_t(c)] = uint8_t(value + c);
    }
    void PaintBoth(int x0, int y0, int x1, int y1, uint8_t value) {
        Paint(pixels, x0, y0, x1, y1, value);
        Paint(drawn, x0, y0, x1, y1, uint8_t(value ^ 0x55));
    }
    CanvasHistory::Layers Layers() { return {pixels, drawn}; }
    CanvasHistory::ConstLayers Const() const { return {pixels, drawn}; }
    bool operator==(const Canvas& o) const { return pixels == o.pixels && drawn == o.drawn; }
    int w, h;
    std::vector<uint8_t> pixels, drawn;
};

using Edit = std::function<void(Canvas&)>;

}  // namespace

TEST(CanvasHistoryTest, EveryKindOfEditUndoesAndRedoesToTheExactBytes) {
    const struct Row {
        const char* what;
        int w, h;
        std::vector<Edit> edits;
    } rows[] = {
        {"one pixel, then its neighbour in the next tile", 256, 192,
         {[](Canvas& c) { c.PaintBoth(63, 10, 64, 11, 9); }, [](Canvas& c) { c.PaintBoth(64, 10, 65, 11, 40); }}},
        {"a band across tile borders, then over it", 256, 192,
         {[](Canvas& c) { c.PaintBoth(30, 60, 200, 70, 100); }, [](Canvas& c) { c.PaintBoth(100, 0, 110, 192, 7); }}},
        {"the partial tiles of an odd-sized canvas", 150, 97,
         {[](Canvas& c) { c.PaintBoth(120, 80, 150, 97, 3); }, [](Canvas& c) { c.PaintBoth(0, 0, 150, 97, 200); },
          [](Canvas& c) { c.PaintBoth(149, 96, 150, 97, 77); }}},
        {"the paint layer alone, then the canvas alone", 128, 128,
         {[](Canvas& c) { c.Paint(c.drawn, 5, 5, 90, 20, 60); }, [](Canvas& c) { c.Paint(c.pixels, 5, 5, 90, 20, 61); }}},
        {"the whole canvas with noise, then cleared", 200, 130,
         {[](Canvas& c) {
              std::mt19937 rng(5);
              for (auto& b : c.pixels) b = uint8_t(rng());
              for (auto& b : c.drawn) b = uint8_t(rng());
          },
          [](Canvas& c) { c.PaintBoth(0, 0, 200, 130, 0); }}},
    };
    for (const Row& r : rows) {
        Canvas c(r.w, r.h);
        CanvasHistory history;
        ASSERT_TRUE(history.Reset(r.w, r.h, c.Const())) << r.what;
        std::vector<Canvas> states{c};
        for (const Edit& edit : r.edits) {
            edit(c);
            ASSERT_TRUE(history.Capture(c.Const())) << r.what;
            states.push_back(c);
        }
        for (size_t i = r.edits.size(); i > 0; --i) {
            ASSERT_TRUE(history.Undo(c.Layers())) << r.what;
            EXPECT_TRUE(c == states[i - 1]) << r.what << ": undo to state " << i - 1;
        }
        EXPECT_FALSE(history.Undo(c.Layers())) << r.what;
        EXPECT_TRUE(c == states[0]) << r.what;
        for (size_t i = 1; i <= r.edits.size(); ++i) {
            ASSERT_TRUE(history.Redo(c.Layers())) << r.what;
            EXPECT_TRUE(c == states[i]) << r.what << ": redo to state " << i;
        }
        EXPECT_FALSE(history.Redo(c.Layers())) << r.what;
        // Undoing after the replay still lands on the same states: the reference followed.
        ASSERT_TRUE(history.Undo(c.Layers()));
        EXPECT_TRUE(c == states[r.edits.size() - 1]) << r.what;
    }
}

TEST(CanvasHistoryTest, The51stStepDropsTheOldest) {
    Canvas c(128, 128);
    CanvasHistory history;
    ASSERT_TRUE(history.Reset(128, 128, c.Const()));
    std::vector<Canvas> states{c};
    for (int i = 0; i < 51; ++i) {
        c.PaintBoth(i * 2, i, i * 2 + 3, i + 40, uint8_t(i + 1));
        ASSERT_TRUE(history.Capture(c.Const()));
        states.push_back(c);
    }
    EXPECT_EQ(history.UndoSteps(), 50u);
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(history.Undo(c.Layers())) << i;
    EXPECT_FALSE(history.Undo(c.Layers()));
    EXPECT_TRUE(c == states[1]) << "back to the end of the first step, which can no longer be undone";
    EXPECT_EQ(history.RedoSteps(), 50u);
}

TEST(CanvasHistoryTest, ANewStepDropsTheUndoneStepsAndNoChangeMakesNoStep) {
    Canvas c(128, 64);
    CanvasHistory history;
    ASSERT_TRUE(history.Reset(128, 64, c.Const()));
    EXPECT_FALSE(history.Capture(c.Const())) << "nothing changed";
    c.PaintBoth(0, 0, 10, 10, 1);
    ASSERT_TRUE(history.Capture(c.Const()));
    const Canvas first = c;
    c.PaintBoth(20, 20, 30, 30, 2);
    ASSERT_TRUE(history.Capture(c.Const()));
    ASSERT_TRUE(history.Undo(c.Layers()));
    EXPECT_TRUE(history.CanRedo());
    c.PaintBoth(100, 40, 120, 60, 3);
    ASSERT_TRUE(history.Capture(c.Const()));
    EXPECT_FALSE(history.CanRedo()) << "the undone step is gone";
    ASSERT_TRUE(history.Undo(c.Layers()));
    EXPECT_TRUE(c == first);
    EXPECT_EQ(history.UndoSteps(), 1u);
}

TEST(CanvasHistoryTest, BuffersThatDoNotFitAreRefusedAndLeaveItOff) {
    Canvas c(64, 64);
    std::vector<uint8_t> shortBuffer(100);
    CanvasHistory history;
    EXPECT_FALSE(history.Reset(64, 64, {c.pixels, shortBuffer}));
    EXPECT_FALSE(history.Active());
    EXPECT_FALSE(history.Reset(0, 64, c.Const()));
    ASSERT_TRUE(history.Reset(64, 64, c.Const()));
    c.PaintBoth(0, 0, 5, 5, 1);
    EXPECT_FALSE(history.Capture({c.pixels, shortBuffer})) << "a buffer of another size is not diffed";
    ASSERT_TRUE(history.Capture(c.Const()));
    EXPECT_FALSE(history.Undo({c.pixels, shortBuffer}));
    EXPECT_TRUE(history.CanUndo()) << "a refused undo keeps the step";
}

TEST(CanvasHistoryTest, UndoAndRedoMarkExactlyTheTilesTheyWrite) {
    Canvas c(200, 130);  // 4 x 3 tiles, the last column and row partial
    CanvasHistory history;
    ASSERT_TRUE(history.Reset(200, 130, c.Const()));
    c.PaintBoth(60, 10, 70, 12, 5);    // tiles (0, 0) and (1, 0)
    c.Paint(c.drawn, 199, 129, 200, 130, 9);  // tile (3, 2), the paint layer only
    ASSERT_TRUE(history.Capture(c.Const()));
    Quillby::Sketchory::DirtyTiles dirty;
    dirty.Resize(200, 130);
    for (bool undo : {true, false}) {
        const uint64_t before = dirty.Checkpoint();
        ASSERT_TRUE(undo ? history.Undo(c.Layers(), &dirty) : history.Redo(c.Layers(), &dirty));
        for (int row = 0; row < dirty.Rows(); ++row)
            for (int column = 0; column < dirty.Columns(); ++column) {
                const bool written = (row == 0 && column <= 1) || (row == 2 && column == 3);
                EXPECT_EQ(dirty.ChangedSince(column, row, before), written) << (undo ? "undo " : "redo ") << column << "," << row;
            }
    }
}

TEST(CanvasHistoryTest, StepsBeyondTheByteCeilingDropTheOldestButNeverTheNewest) {
    const auto noise = [](Canvas& c, unsigned seed) {
        std::mt19937 rng(seed);
        for (auto& b : c.pixels) b = uint8_t(rng());
        for (auto& b : c.drawn) b = uint8_t(rng());
    };
    const struct Row {
        size_t maxBytes;
        size_t kept;
    } rows[] = {{300 << 10, 2}, {1 << 10, 1}};  // each noise step packs to about 256 KiB
    for (const Row& r : rows) {
        Canvas c(128, 128);
        CanvasHistory history(50, r.maxBytes);
        ASSERT_TRUE(history.Reset(128, 128, c.Const()));
        std::vector<Canvas> states{c};
        for (unsigned i = 1; i <= 5; ++i) {
            noise(c, i);
            ASSERT_TRUE(history.Capture(c.Const()));
            states.push_back(c);
        }
        EXPECT_EQ(history.UndoSteps(), r.kept) << r.maxBytes;
        if (r.kept > 1) EXPECT_LE(history.StepBytes(), r.maxBytes);
        for (size_t i = 0; i < r.kept; ++i) ASSERT_TRUE(history.Undo(c.Layers()));
        EXPECT_FALSE(history.Undo(c.Layers()));
        EXPECT_TRUE(c == states[5 - r.kept]) << r.maxBytes;
    }
}

// The game makes its steps from the paint paths' marks: a step holds what was marked since
// the previous one, the first capture with the marks compares every tile (writes from
// before the marks were handed over are not lost), and the tiles an undo writes back are
// compared again at the next step.
TEST(CanvasHistoryTest, StepsFromMarksHoldWhatWasMarkedSinceThePreviousStep) {
    Canvas c(200, 130);
    Quillby::Sketchory::DirtyTiles marks;
    marks.Resize(200, 130);
    CanvasHistory history;
    ASSERT_TRUE(history.Reset(200, 130, c.Const()));
    std::vector<Canvas> states{c};
    const auto paint = [&](int x0, int y0, int x1, int y1, uint8_t v, bool mark) {
        c.PaintBoth(x0, y0, x1, y1, v);
        if (mark) marks.MarkDirty(x0, y0, x1, y1);
    };
    paint(150, 100, 160, 110, 11, false);  // before the first capture with marks: found by the full compare
    ASSERT_TRUE(history.Capture(c.Const(), marks));
    states.push_back(c);
    paint(10, 10, 70, 20, 22, true);
    ASSERT_TRUE(history.Capture(c.Const(), marks));
    states.push_back(c);
    EXPECT_FALSE(history.Capture(c.Const(), marks)) << "nothing marked since: no step";
    ASSERT_TRUE(history.Undo(c.Layers(), &marks));
    EXPECT_TRUE(c == states[1]);
    paint(60, 60, 130, 70, 33, true);  // a new step after the undo, over other tiles
    ASSERT_TRUE(history.Capture(c.Const(), marks));
    ASSERT_TRUE(history.Undo(c.Layers(), &marks));
    EXPECT_TRUE(c == states[1]);
    ASSERT_TRUE(history.Undo(c.Layers(), &marks));
    EXPECT_TRUE(c == states[0]);
    EXPECT_FALSE(history.CanUndo());
}

// Steps begun ahead a few tiles at a time end exactly as steps made at once: tiles written
// again after they were begun, or put back as they were, and an undo with a step begun but
// not ended (the begun work is dropped and the reference is the last step end again).
TEST(CanvasHistoryTest, StepsBegunAheadEndAsIfMadeAtTheirEnd) {
    enum Kind { kPaint, kPutBack, kPrepare, kCapture, kCaptureAll, kUndo, kRedo };
    struct Act {
        Kind kind;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // kPaint, kPutBack: the rectangle; kPrepare: x0 tiles
        bool made = true;                    // kCapture, kCaptureAll: whether a step is made
    };
    const struct Row {
        const char* what;
        std::vector<Act> acts;
    } rows[] = {
        {"the whole canvas begun two tiles at a time",
         {{kPaint, 0, 0, 200, 130}, {kPrepare, 2}, {kPrepare, 2}, {kPrepare, 2}, {kCapture}, {kUndo}, {kRedo}}},
        {"a tile written again after it was begun",
         {{kPaint, 10, 10, 150, 40}, {kPrepare, 12}, {kPaint, 20, 20, 30, 100}, {kPrepare, 1}, {kCapture}, {kUndo}, {kRedo}}},
        {"a tile put back as the last step end left it, after it was begun",
         {{kPaint, 5, 5, 20, 20}, {kCapture}, {kPaint, 70, 70, 80, 80}, {kPrepare, 12}, {kPutBack, 70, 70, 80, 80},
          {kCapture, 0, 0, 0, 0, false}, {kUndo}}},
        {"an undo while a step is begun: the canvas put back first, as the caller must",
         {{kPaint, 0, 0, 60, 60}, {kCapture}, {kPaint, 100, 64, 190, 120}, {kPrepare, 12}, {kPutBack, 100, 64, 190, 120},
          {kUndo}, {kRedo}, {kCapture, 0, 0, 0, 0, false}}},
        {"a begun step ended by a capture without marks",
         {{kPaint, 130, 0, 200, 130}, {kPrepare, 3}, {kCaptureAll}, {kUndo}, {kRedo}}},
    };
    for (const Row& r : rows) {
        Canvas c(200, 130);
        Quillby::Sketchory::DirtyTiles marks;
        marks.Resize(200, 130);
        CanvasHistory history;
        ASSERT_TRUE(history.Reset(200, 130, c.Const())) << r.what;
        std::vector<Canvas> states{c};  // the canvas at each step end; states[at] is the current one
        size_t at = 0;
        uint8_t value = 10;
        for (const Act& a : r.acts) {
            switch (a.kind) {
                case kPaint:
                    c.PaintBoth(a.x0, a.y0, a.x1, a.y1, value += 17);
                    marks.MarkDirty(a.x0, a.y0, a.x1, a.y1);
                    break;
                case kPutBack:
                    for (int y = a.y0; y < a.y1; ++y) {
                        const size_t from = (size_t(y) * 200 + size_t(a.x0)) * 4, n = size_t(a.x1 - a.x0) * 4;
                        std::copy_n(states[at].pixels.begin() + ptrdiff_t(from), n, c.pixels.begin() + ptrdiff_t(from));
                        std::copy_n(states[at].drawn.begin() + ptrdiff_t(from), n, c.drawn.begin() + ptrdiff_t(from));
                    }
                    marks.MarkDirty(a.x0, a.y0, a.x1, a.y1);
                    break;
                case kPrepare: history.Prepare(c.Const(), marks, a.x0); break;
                case kCapture:
                case kCaptureAll: {
                    const bool made = a.kind == kCapture ? history.Capture(c.Const(), marks) : history.Capture(c.Const());
                    ASSERT_EQ(made, a.made) << r.what;
                    if (made) {  // what could be redone is gone
                        states.erase(states.begin() + ptrdiff_t(at) + 1, states.end());
                        states.push_back(c);
                        ++at;
                    }
                    break;
                }
                case kUndo:
                    ASSERT_TRUE(history.Undo(c.Layers(), &marks)) << r.what;
                    EXPECT_TRUE(c == states[--at]) << r.what << ": undone to the step end before";
                    break;
                case kRedo:
                    ASSERT_TRUE(history.Redo(c.Layers(), &marks)) << r.what;
                    EXPECT_TRUE(c == states[++at]) << r.what << ": redone";
                    break;
            }
        }
    }
}
