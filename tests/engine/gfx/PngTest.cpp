// The PNG codec: lossless round trips in both row orders, hand-made files of every 8-bit
// colour type and filter (the fast reader), 16-bit, interlaced and low-depth files (the
// libspng fallback), and bad input of every kind refused with a reason and one log line.
#include <gtest/gtest.h>
#include <spng.h>

#include <random>

#include "engine/core/Log.h"
#include "engine/gfx/Png.h"
#include "tests/engine/gfx/PngFiles.h"

using namespace engine;
using namespace pngfiles;

namespace {

// Flat blocks with some noise: compressible like a drawing, irregular enough to catch
// misplaced bytes.
Bytes TestPixels(int w, int h, int channels, unsigned seed) {
    // The same seed and sizes give the same bytes on each call, which lets tests rebuild a file's
    // pixels instead of passing them around.
    std::mt19937 rng(seed);
    Bytes p(size_t(w) * h * channels);
    // Blocks are 4 wide and 3 tall in a checkerboard. Pixel (0, 0) is in a flat block and gets 0,
    // 40, 80, 120 by channel; pixel (4, 0) has 4 / 4 + 0 = 1, odd, and gets noise.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c)
                p[(size_t(y) * w + x) * channels + c] =
                    (x / 4 + y / 3) % 2 ? uint8_t(rng()) : uint8_t(40 * c + 10 * (x / 4));
    return p;
}

Bytes FlipRows(const Bytes& p, int w, int h, int channels) {
    Bytes out(p.size());
    const size_t stride = size_t(w) * channels;
    // Row y goes to row h - 1 - y, so flipping twice gives the input back.
    for (int y = 0; y < h; ++y) std::copy_n(p.begin() + y * stride, stride, out.begin() + (h - 1 - y) * stride);
    return out;
}

Bytes ToRgba(const Bytes& p, int channels) {
    // Four channels pass through unchanged; otherwise the step of 3 takes the input as packed RGB
    // and adds an opaque alpha.
    if (channels == 4) return p;
    Bytes out;
    for (size_t i = 0; i < p.size(); i += 3) out.insert(out.end(), {p[i], p[i + 1], p[i + 2], 255});
    return out;
}

// libspng's own reading of a file, top row first: an independent check of our writer.
Bytes DecodeWithSpng(const Bytes& file) {
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, file.data(), file.size());
    size_t size = 0;
    Bytes out;
    // A failure at either step leaves the result empty, which no expected image equals, and still
    // reaches the spng_ctx_free below.
    if (spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0) {
        out.resize(size);
        if (spng_decode_image(ctx, out.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS) != 0) out.clear();
    }
    spng_ctx_free(ctx);
    return out;
}

// A valid 4 x 3 RGBA file with rows of all five filters, built by hand.
Bytes SmallRgbaFile() {
    // Each row is 4 pixels of 4 bytes, 16 in all, and the three rows take filters 1, 3 and 4 in
    // turn. With the filter bytes that makes 51 raw bytes.
    const Bytes px = TestPixels(4, 3, 4, 7);
    return Assemble({Ihdr(4, 3, 8, 6), {}, StoredZlib(Filter(px, 16, 4, {1, 3, 4}))});
}

}  // namespace

TEST(PngTest, RoundTripsArePixelExactInBothRowOrders) {
    // Odd sizes that differ from each other, so swapped dimensions or a stride rounded up to a
    // multiple of 4 pixels would show.
    const int w = 37, h = 23;
    for (int channels : {4, 3}) {
        const Bytes source = TestPixels(w, h, channels, 11u + channels);
        for (RowOrder encodeOrder : {RowOrder::TopDown, RowOrder::BottomUp}) {
            const Bytes file = EncodePng(source.data(), w, h, channels, encodeOrder);
            ASSERT_FALSE(file.empty());
            // A PNG stores its top row first, so a bottom-up source has to appear flipped to an
            // outside reader.
            const Bytes topDown = encodeOrder == RowOrder::TopDown ? source : FlipRows(source, w, h, channels);
            EXPECT_EQ(DecodeWithSpng(file), ToRgba(topDown, channels)) << channels << " channels";
            for (RowOrder decodeOrder : {RowOrder::TopDown, RowOrder::BottomUp}) {
                const PngImage image = DecodePng(file, decodeOrder);
                ASSERT_TRUE(image.ok) << image.error;
                EXPECT_EQ(image.width, w);
                EXPECT_EQ(image.height, h);
                EXPECT_EQ(image.channels, 4);
                // With equal orders the encoder's and decoder's flips cancel; with different
                // orders exactly one flip remains.
                const Bytes want = decodeOrder == encodeOrder ? source : FlipRows(source, w, h, channels);
                EXPECT_EQ(image.pixels, ToRgba(want, channels))
                    << channels << " channels, encode " << int(encodeOrder) << " decode " << int(decodeOrder);
            }
        }
    }
}

TEST(PngTest, AHandMadeFileComesOutTopRowLastWhenBottomUp) {
    // 3 x 2 RGB: file row 0 (the top) is red, green, blue; row 1 is white, black, grey.
    const Bytes rows = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 128, 128, 128};
    // Filter 0 stores the bytes as they are, so the file holds the table above literally: 9 bytes
    // per row, 3 per pixel.
    const Bytes file = Assemble({Ihdr(3, 2, 8, 2), {}, StoredZlib(Filter(rows, 9, 3, {0}))});
    const Bytes top = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
    const Bytes bottom = {255, 255, 255, 255, 0, 0, 0, 255, 128, 128, 128, 255};

    const PngImage down = DecodePng(file, RowOrder::TopDown);
    ASSERT_TRUE(down.ok) << down.error;
    // One decoded row is 3 pixels of 4 bytes, so the split between the two rows is at byte 12.
    EXPECT_EQ(Bytes(down.pixels.begin(), down.pixels.begin() + 12), top);
    EXPECT_EQ(Bytes(down.pixels.begin() + 12, down.pixels.end()), bottom);

    const PngImage up = DecodePng(file, RowOrder::BottomUp);
    ASSERT_TRUE(up.ok) << up.error;
    EXPECT_EQ(Bytes(up.pixels.begin(), up.pixels.begin() + 12), bottom);  // row 0 is v = 0, the bottom
    EXPECT_EQ(Bytes(up.pixels.begin() + 12, up.pixels.end()), top);
}

TEST(PngTest, EveryEightBitColourTypeAndFilterDecodes) {
    // Six rows against a cycle of five filters: each filter is used at least once, and filters 1
    // to 4 all have a row above to predict from.
    const int w = 7, h = 6;
    const Bytes palette = {10, 20, 30, 200, 100, 0, 0, 255, 0, 1, 2, 3, 250, 250, 250};  // 5 entries
    const Bytes paletteAlpha = {0, 128, 255};                                          // first 3 only
    struct Row {
        const char* what;
        uint8_t colorType;
        // Bytes per pixel in the file, which at 8 bits is also the distance the filters look back.
        int samples;
        bool transparency;
    };
    const Row rows[] = {
        {"gray", 0, 1, false},      {"gray with key", 0, 1, true}, {"RGB", 2, 3, false},
        {"RGB with key", 2, 3, true}, {"palette", 3, 1, false},    {"palette with tRNS", 3, 1, true},
        {"gray-alpha", 4, 2, false}, {"RGBA", 6, 4, false},
    };
    for (const Row& r : rows) {
        Bytes samples = TestPixels(w, h, r.samples, 3u + r.colorType);
        // The palette has 5 entries, so indices are reduced to 0..4; a larger one would point
        // outside it.
        if (r.colorType == 3)
            for (uint8_t& s : samples) s %= 5;
        // The tEXt chunk must be skipped without harm, and the final 3 splits the zlib stream over
        // three IDAT chunks that the reader has to join.
        FileParts parts{Ihdr(w, h, 8, r.colorType), {{"tEXt", {'h', 'i', 0, 'x'}}}, {}, 3};
        // Chunks are written in the order they are pushed, and PNG requires PLTE before tRNS, so
        // this comes first.
        if (r.colorType == 3) parts.before.push_back({"PLTE", palette});
        // Keys pick the value of the first pixel, so some pixels must turn transparent.
        if (r.transparency && r.colorType == 0) parts.before.push_back({"tRNS", {0, samples[0]}});
        // tRNS keys are 16-bit big-endian even for 8-bit samples, hence the zero before each
        // value.
        if (r.transparency && r.colorType == 2)
            parts.before.push_back({"tRNS", {0, samples[0], 0, samples[1], 0, samples[2]}});
        if (r.transparency && r.colorType == 3) parts.before.push_back({"tRNS", paletteAlpha});
        // Filtered only now, after the palette indices were reduced; the expected pixels below
        // come from the same samples.
        parts.zlib = StoredZlib(Filter(samples, size_t(w) * r.samples, r.samples, {0, 1, 2, 3, 4}));

        Bytes want;
        for (int i = 0; i < w * h; ++i) {
            const uint8_t* s = &samples[size_t(i) * r.samples];
            switch (r.colorType) {
                case 0: want.insert(want.end(), {s[0], s[0], s[0], uint8_t(r.transparency && s[0] == samples[0] ? 0 : 255)}); break;
                case 2: {
                    // All three samples have to match the key; a pixel that shares just one or two
                    // of them stays opaque.
                    const bool key = r.transparency && s[0] == samples[0] && s[1] == samples[1] && s[2] == samples[2];
                    want.insert(want.end(), {s[0], s[1], s[2], uint8_t(key ? 0 : 255)});
                    break;
                }
                case 3: {
                    // Entries beyond the end of tRNS are opaque: index 1 gives alpha 128, index 3
                    // gives 255.
                    const uint8_t a = r.transparency && s[0] < 3 ? paletteAlpha[s[0]] : 255;
                    want.insert(want.end(), {palette[3 * s[0]], palette[3 * s[0] + 1], palette[3 * s[0] + 2], a});
                    break;
                }
                case 4: want.insert(want.end(), {s[0], s[0], s[0], s[1]}); break;
                default: want.insert(want.end(), s, s + 4); break;
            }
        }
        const PngImage image = DecodePng(Assemble(parts), RowOrder::TopDown);
        ASSERT_TRUE(image.ok) << r.what << ": " << image.error;
        EXPECT_EQ(image.pixels, want) << r.what;
        if (r.transparency) {
            // Guards against a want table without transparency. The first sample is 0 for each of
            // these types, because TestPixels starts with a flat block, so the palette case reads
            // alpha entry 0 and the keyed cases must give 0.
            EXPECT_EQ(image.pixels[3], r.colorType == 3 ? paletteAlpha[samples[0]] : 0) << r.what;
        }
    }
}

TEST(PngTest, OtherLayoutsGoThroughTheFallbackReader) {
    struct Case {
        const char* what;
        Bytes file;
        int w, h;
        Bytes topDownRgba;
    };
    std::vector<Case> cases;
    {  // 16-bit RGBA; every sample's two bytes are equal, so v * 257 must come out as v.
        const int w = 5, h = 4;
        const Bytes px = TestPixels(w, h, 4, 21);
        Bytes wide;
        // A doubled byte is v * 256 + v = v * 257, the exact 16-bit counterpart of v, so reducing
        // to 8 bits loses nothing.
        for (uint8_t v : px) wide.insert(wide.end(), {v, v});
        // A pixel is 8 bytes here, so a row is w * 8 = 40 bytes and the filters look back 8.
        cases.push_back({"16-bit RGBA", Assemble({Ihdr(w, h, 16, 6), {}, StoredZlib(Filter(wide, w * 8, 8, {0, 2, 4}))}),
                         w, h, px});
    }
    {  // Adam7-interlaced 8-bit RGBA, large enough that all seven passes have pixels.
        const int w = 11, h = 9;
        const Bytes px = TestPixels(w, h, 4, 22);
        cases.push_back({"interlaced RGBA", Assemble({Ihdr(w, h, 8, 6, 1), {}, StoredZlib(Adam7(px, w, h, 4))}), w, h, px});
    }
    {  // 1-bit gray, 10 wide: two bytes per row, the last six bits padding.
        const int w = 10, h = 3;
        Bytes packed, want;
        for (int y = 0; y < h; ++y) {
            uint16_t bits = 0;
            for (int x = 0; x < w; ++x) {
                const bool on = (x + y) % 3 == 0;
                // The leftmost pixel is the highest bit. Row 0 has x = 0, 3, 6 and 9 set, giving
                // 0x9240, stored as 0x92, 0x40.
                bits |= uint16_t(on) << (15 - x);
                const uint8_t g = on ? 255 : 0;
                want.insert(want.end(), {g, g, g, 255});
            }
            packed.insert(packed.end(), {uint8_t(bits >> 8), uint8_t(bits)});
        }
        // Below 8 bits per pixel the filters still work on whole bytes and look back one, hence
        // the bpp of 1.
        cases.push_back({"1-bit gray", Assemble({Ihdr(w, h, 1, 0), {}, StoredZlib(Filter(packed, 2, 1, {0, 1}))}), w, h, want});
    }
    {  // 4-bit palette with tRNS, 3 wide (odd: half a byte of padding per row).
        const int w = 3, h = 2;
        const Bytes plte = {255, 0, 0, 0, 255, 0, 0, 0, 255};
        // The high half of a byte is the left pixel: 0x01 holds indices 0 and 1, and 0x20 holds
        // index 2 followed by padding.
        const Bytes indices = {0x01, 0x20, 0x21, 0x00};  // rows: 0 1 2 | 2 1 0
        const Bytes want = {255, 0, 0, 64, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 255, 0, 255, 255, 0, 0, 64};
        // The single tRNS byte covers entry 0, so red comes out with alpha 64 while green and blue
        // stay opaque.
        cases.push_back({"4-bit palette",
                         Assemble({Ihdr(w, h, 4, 3), {{"PLTE", plte}, {"tRNS", {64}}}, StoredZlib(Filter(indices, 2, 1, {0}))}),
                         w, h, want});
    }
    for (const Case& c : cases) {
        const PngImage down = DecodePng(c.file, RowOrder::TopDown);
        ASSERT_TRUE(down.ok) << c.what << ": " << down.error;
        EXPECT_EQ(down.width, c.w);
        EXPECT_EQ(down.height, c.h);
        EXPECT_EQ(down.channels, 4);
        EXPECT_EQ(down.pixels, c.topDownRgba) << c.what;
        // The bottom-up result is checked as the flip of the same expected pixels, so the fallback
        // must honour the row order too.
        const PngImage up = DecodePng(c.file, RowOrder::BottomUp);
        ASSERT_TRUE(up.ok) << c.what << ": " << up.error;
        EXPECT_EQ(up.pixels, FlipRows(c.topDownRgba, c.w, c.h, 4)) << c.what;
    }
}

TEST(PngTest, BadFilesAreRefusedWithAReasonAndOneLogLine) {
    const Bytes good = SmallRgbaFile();
    // Three rows of one filter byte and 16 data bytes, 51 in all, with filter bytes at 0, 17 and
    // 34. The cases below cut at 34 to drop the last row and overwrite byte 17 to spoil the second
    // row's filter.
    const Bytes rows4x3 = Filter(TestPixels(4, 3, 4, 7), 16, 4, {0});
    // Assemble computes real CRCs, so a wrong header field gets past the CRC check and must be
    // caught by the check on the field itself.
    auto withIhdr = [&](const Bytes& ihdr, const Bytes& zlib) { return Assemble({ihdr, {}, zlib}); };
    struct Row {
        const char* what;
        Bytes file;
        const char* error;  // expected within the error text
    };
    // Each expected text names the specific reason, so a file refused for some other cause fails
    // the test. An empty text accepts any wording.
    std::vector<Row> rows = {
        {"empty", {}, "empty input"},
        {"not a PNG", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}, "bad signature"},
        {"half a signature", Bytes(good.begin(), good.begin() + 5), "truncated"},
        {"signature only", Signature(), "truncated"},
        {"huge declared size", withIhdr(Ihdr(100000, 100000, 8, 6), StoredZlib(rows4x3)), "beyond the limit"},
        {"too many pixels", withIhdr(Ihdr(16384, 16384, 8, 6), StoredZlib(rows4x3)), "beyond the limit"},
        {"zero width", withIhdr(Ihdr(0, 3, 8, 6), StoredZlib(rows4x3)), "bad image size"},
        {"colour type 5", withIhdr(Ihdr(4, 3, 8, 5), StoredZlib(rows4x3)), "unsupported colour type 5"},
        {"bit depth 3", withIhdr(Ihdr(4, 3, 3, 6), StoredZlib(rows4x3)), "bad bit depth 3"},
        {"interlace method 2", withIhdr(Ihdr(4, 3, 8, 6, 2), StoredZlib(rows4x3)), "unsupported interlace"},
        {"corrupt zlib", withIhdr(Ihdr(4, 3, 8, 6), {0x78, 0x01, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0}), "corrupt image data"},
        {"too few rows", withIhdr(Ihdr(4, 3, 8, 6), StoredZlib(Bytes(rows4x3.begin(), rows4x3.begin() + 34))), "shorter"},
        {"too many rows", withIhdr(Ihdr(4, 2, 8, 6), StoredZlib(rows4x3)), "longer"},
        {"filter type 5", withIhdr(Ihdr(4, 3, 8, 6), StoredZlib([&] { Bytes r = rows4x3; r[17] = 5; return r; }())),
         "bad filter type 5"},
        {"palette without PLTE", withIhdr(Ihdr(4, 3, 8, 3), StoredZlib(Filter(Bytes(12, 0), 4, 1, {0}))), "missing PLTE"},
        // 64 Mi pixels is within the limits, but 60 bytes of deflate cannot hold 256 MiB.
        {"decompression bomb", withIhdr(Ihdr(16384, 4096, 8, 6), StoredZlib(rows4x3)), "too short"},
        {"interlaced with corrupt zlib", withIhdr(Ihdr(4, 3, 8, 6, 1), {0x78, 0x01, 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0}), ""},
    };
    {
        Bytes f = good;
        // The signature takes 8 bytes, then come 4 of length, 4 of type and 13 of data, which puts
        // the CRC at byte 29.
        f[8 + 8 + 13] ^= 1;  // IHDR's CRC
        rows.push_back({"bad IHDR CRC", f, "bad CRC in chunk IHDR"});
        f = good;
        // The IHDR chunk is 25 bytes, so IDAT starts at 33 and its data at 41. The changed byte
        // belongs to the stored block's length, yet the error must name the CRC, so that check has
        // to come before inflating.
        f[8 + 25 + 8 + 3] ^= 0x10;  // a byte inside the IDAT data
        rows.push_back({"bad IDAT CRC", f, "bad CRC in chunk IDAT"});
        f = good;
        // This is the top byte of the big-endian length, turning 62 into more than 4 billion.
        f[8 + 25 + 0] = 0xff;  // IDAT's length
        rows.push_back({"absurd chunk length", f, "bad length"});
    }
    {
        // Put together by hand because Assemble writes IHDR first in each file.
        Bytes f = Signature();
        AddChunk(f, "tEXt", {'a', 0, 'b'});
        rows.push_back({"text before IHDR", f, "first chunk is not IHDR"});
        f = Signature();
        AddChunk(f, "IHDR", Ihdr(4, 3, 8, 6));
        AddChunk(f, "IEND", {});
        rows.push_back({"no IDAT", f, "no image data"});
        // In PNG an upper-case first letter marks a chunk as critical, so ABCD may not be skipped
        // the way tEXt is.
        rows.push_back({"unknown critical chunk", Assemble({Ihdr(4, 3, 8, 6), {{"ABCD", {1}}}, StoredZlib(rows4x3)}),
                        "unknown critical chunk ABCD"});
    }
    for (const Row& r : rows) {
        // A fresh capture for each file, so the count of one line below belongs to this decode
        // alone.
        LogCapture log;
        const PngImage image = DecodePng(r.file, RowOrder::BottomUp);
        EXPECT_FALSE(image.ok) << r.what;
        EXPECT_NE(image.error.find(r.error), std::string::npos) << r.what << ": " << image.error;
        // Needed for the row with an empty expected text, since find("") succeeds even on an empty
        // error.
        EXPECT_FALSE(image.error.empty()) << r.what;
        // A refused file must leave no partial image: neither pixels nor a size.
        EXPECT_TRUE(image.pixels.empty()) << r.what;
        EXPECT_EQ(image.width, 0) << r.what;
        ASSERT_EQ(log.Lines().size(), 1u) << r.what;
        EXPECT_TRUE(log.Contains("PNG decode failed: " + image.error)) << r.what;
    }
}

TEST(PngTest, EveryTruncationIsRefused) {
    const Bytes fast = SmallRgbaFile();
    // 5 x 5 is the smallest square in which all seven Adam7 passes have pixels, as passes 2 and 3
    // start at column 4 and row 4.
    const Bytes fallback = Assemble({Ihdr(5, 5, 8, 6, 1), {}, StoredZlib(Adam7(TestPixels(5, 5, 4, 9), 5, 5, 4))});
    for (const Bytes* file : {&fast, &fallback}) {
        // The whole file has to decode first; otherwise the refusals below could have a cause
        // other than the cut.
        ASSERT_TRUE(DecodePng(*file, RowOrder::TopDown).ok);
        // Runs from no bytes up to one byte short of the end, so even a file missing just the last
        // byte of IEND's CRC must be refused.
        for (size_t n = 0; n < file->size(); ++n) {
            LogCapture log;
            // The span covers the first n bytes of the full file without copying them.
            const PngImage image = DecodePng(std::span(file->data(), n), RowOrder::TopDown);
            EXPECT_FALSE(image.ok) << "first " << n << " bytes";
            EXPECT_EQ(log.Lines().size(), 1u) << "first " << n << " bytes";
        }
    }
}

TEST(PngTest, CallersCanTightenTheLimits) {
    auto file = [](uint32_t w, uint32_t h) {
        return Assemble({Ihdr(w, h, 8, 0), {}, StoredZlib(Filter(Bytes(size_t(w) * h, 7), w, 1, {0}))});
    };
    // At most 64 pixels on a side and 1000 in total. 30 x 30 is 900 and passes; 40 x 40 fails on
    // the total alone, 65 x 2 = 130 on the side alone.
    const PngLimits small{64, 1000};
    LogCapture log;
    EXPECT_TRUE(DecodePng(file(30, 30), RowOrder::TopDown, small).ok);
    EXPECT_FALSE(DecodePng(file(40, 40), RowOrder::TopDown, small).ok);  // 1600 pixels
    EXPECT_FALSE(DecodePng(file(65, 2), RowOrder::TopDown, small).ok);   // side
    // The same file decodes with the default limits, so the refusal above came from the tightened
    // ones.
    EXPECT_TRUE(DecodePng(file(65, 2), RowOrder::TopDown).ok);
    // One line for each of the two refusals; the successful decodes log nothing.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST(PngTest, TheEncoderRefusesWhatIsNoImage) {
    // 64 bytes are exactly one 4 x 4 RGBA image, the size the accepted call at the end reads.
    const Bytes px(64, 1);
    LogCapture log;
    // Each call has one bad argument: no pixels, zero width, negative height, then a channel count
    // that is neither 3 nor 4.
    EXPECT_TRUE(EncodePng(nullptr, 2, 2, 4, RowOrder::TopDown).empty());
    EXPECT_TRUE(EncodePng(px.data(), 0, 2, 4, RowOrder::TopDown).empty());
    EXPECT_TRUE(EncodePng(px.data(), 2, -1, 4, RowOrder::TopDown).empty());
    EXPECT_TRUE(EncodePng(px.data(), 2, 2, 2, RowOrder::TopDown).empty());
    EXPECT_EQ(log.Lines().size(), 4u);
    EXPECT_FALSE(EncodePng(px.data(), 4, 4, 4, RowOrder::TopDown).empty());
}
