// Every saved drawing and screenshot of bench/corpus survives a trip through the encoder:
// decoding the re-encoded file gives back exactly the pixels of the original.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Files.h"
#include "engine/gfx/Png.h"

namespace fs = std::filesystem;

TEST(PngCorpusTest, EveryCorpusFileRoundTripsThroughTheEncoder) {
    // Built from the test source directory, so the result does not depend on the working
    // directory.
    const fs::path corpus = fs::path(SKETCHORY_TEST_SOURCE_DIR) / ".." / "bench" / "corpus";
    for (const char* name : {"stroke-only.png", "bucket-gradient.png", "pattern-roller.png", "stickers.png",
                             "mixed-page.png", "screenshot-bucket.png", "screenshot-mixed.png"}) {
        SCOPED_TRACE(name);
        std::string why;
        const auto bytes = engine::Files::ReadAll(corpus / name, &why);
        // A failed ASSERT ends the whole test, so the names after this one are not tried.
        ASSERT_TRUE(bytes) << why;
        const engine::PngImage original = engine::DecodePng(*bytes, engine::RowOrder::BottomUp);
        ASSERT_TRUE(original.ok) << original.error;
        // Four channels, because the decoder delivers RGBA whatever the file held. The same row
        // order in all three calls lets the buffers be compared without flipping.
        const std::vector<uint8_t> file =
            engine::EncodePng(original.pixels.data(), original.width, original.height, 4, engine::RowOrder::BottomUp);
        const engine::PngImage back = engine::DecodePng(file, engine::RowOrder::BottomUp);
        ASSERT_TRUE(back.ok) << back.error;
        EXPECT_EQ(back.width, original.width);
        EXPECT_EQ(back.height, original.height);
        // Compared as one bool, so a failure names the file through the trace but shows no pixel
        // values.
        EXPECT_TRUE(back.pixels == original.pixels);
    }
}
