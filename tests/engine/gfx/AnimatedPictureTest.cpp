// Animated pictures written and read back with the formats' own decoders: every frame
// there, in order, at its time, looping forever, its colours close to what was drawn.
#include "engine/gfx/AnimatedPicture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "tests/engine/gfx/AnimatedDecode.h"

namespace {
// Sends three drawn frames through each writer and back through the matching decoder, then
// compares size, timing, loop count and sampled colours. Format pairs a writing function with a
// reading one, so a single loop covers both file types. Colours are compared with a tolerance,
// since lossy compression or a limited palette may shift them. The second test covers refusals,
// which must give an empty result or false together with an error text.
constexpr int kW = 64, kH = 48, kFrameMs = 50;

// Frame i: a quiet gradient with a square of a strong colour moving to the right.
std::vector<uint8_t> Frame(int i, const uint8_t square[3]) {
    std::vector<uint8_t> rgba(size_t(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            uint8_t* p = rgba.data() + (size_t(y) * kW + size_t(x)) * 4;
            // The square covers x 8 to 23 in frame 0, 18 to 33 in frame 1 and 28 to 43 in frame 2,
            // so neighbours overlap by 6 pixels and all three fit in the width of 64.
            const bool inSquare = x >= 8 + 10 * i && x < 24 + 10 * i && y >= 16 && y < 32;
            // Red runs from 200 to 231 across the width and green from 220 down to 173 over the
            // height, so neither wraps around in a byte.
            p[0] = inSquare ? square[0] : uint8_t(200 + x / 2);
            p[1] = inSquare ? square[1] : uint8_t(220 - y);
            p[2] = inSquare ? square[2] : 240;
            p[3] = 255;
        }
    return rgba;
}

struct Format {
    const char* name;
    std::function<std::vector<uint8_t>(const std::vector<std::vector<uint8_t>>&, std::string*)> write;
    std::function<animdecode::Animation(const std::vector<uint8_t>&)> read;
    int tolerance;
};

// Stops at the first frame refused and returns nothing without calling Finish, so an empty result
// always means failure and error holds the writer's text.
template <class Writer>
std::vector<uint8_t> WriteAll(const std::vector<std::vector<uint8_t>>& frames, std::string* error) {
    Writer writer(kW, kH, kFrameMs);
    for (const auto& f : frames)
        if (!writer.Add(f.data(), error)) return {};
    return writer.Finish(error);
}
}  // namespace

TEST(AnimatedPictureTest, FramesComeBackInOrderAtTheirTimeLoopingForever) {
    const uint8_t colours[3][3] = {{230, 30, 40}, {30, 160, 60}, {40, 60, 220}};
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < 3; ++i) frames.push_back(Frame(i, colours[i]));
    const Format formats[] = {{"webp", WriteAll<engine::AnimatedWebpWriter>, animdecode::DecodeWebp, 24},
                              {"gif", WriteAll<engine::AnimatedGifWriter>, animdecode::DecodeGif, 24}};
    for (const Format& f : formats) {
        SCOPED_TRACE(f.name);
        std::string error;
        const std::vector<uint8_t> bytes = f.write(frames, &error);
        ASSERT_FALSE(bytes.empty()) << error;
        const animdecode::Animation a = f.read(bytes);
        ASSERT_TRUE(a.ok);
        EXPECT_EQ(a.width, kW);
        EXPECT_EQ(a.height, kH);
        EXPECT_EQ(a.loops, 0);
        // Has to be an ASSERT: the loop below indexes the decoded frames and times by the number
        // of frames written.
        ASSERT_EQ(a.frames.size(), frames.size());
        for (size_t i = 0; i < frames.size(); ++i) {
            EXPECT_EQ(a.frameMs[i], kFrameMs) << "frame " << i;
            // Inside the frame's own square and where the square was a frame before.
            const int x = 16 + 10 * int(i);
            // The samples lie at x 16, 26 and 36 in row 24, the middle of each square, away from
            // edges where compression mixes colours.
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(a.Pixel(i, x, 24)[c], colours[i][c], f.tolerance) << "frame " << i << " channel " << c;
            if (i > 0) {
                // Column 9 lies in the first square only. The background there has blue 240 and
                // that square 40, so a leftover would miss by about 200, far beyond the tolerance.
                EXPECT_NEAR(a.Pixel(i, 9, 24)[2], 240, f.tolerance) << "the earlier square is gone in frame " << i;
            }
        }
    }
}

TEST(AnimatedPictureTest, NoFramesOrABadSizeIsAnErrorNotAnEmptyFile) {
    std::string error;
    EXPECT_TRUE(engine::AnimatedWebpWriter(kW, kH, kFrameMs).Finish(&error).empty());
    EXPECT_FALSE(error.empty());
    // Cleared before each call, so that text from the call before can't satisfy the next check.
    error.clear();
    EXPECT_TRUE(engine::AnimatedGifWriter(kW, kH, kFrameMs).Finish(&error).empty());
    EXPECT_FALSE(error.empty());
    // Holds a single pixel, far less than the sizes below call for, so both writers must refuse
    // before they read any picture data.
    const std::vector<uint8_t> pixel(4, 255);
    error.clear();
    EXPECT_FALSE(engine::AnimatedGifWriter(0, kH, kFrameMs).Add(pixel.data(), &error));
    EXPECT_FALSE(error.empty());
    error.clear();
    EXPECT_FALSE(engine::AnimatedWebpWriter(kW, kH, 0).Add(pixel.data(), &error));
    EXPECT_FALSE(error.empty());
}
