// The PNG writer's deflate, checked by libdeflate's strict inflater: inputs that take every
// path of the writer (stored blocks for noise, many blocks, Huffman codes that must be held
// to 15 bits, matches reaching back a whole window, runs, tiny inputs) come back exactly,
// noise costs no more than storing it, and the same input always gives the same bytes.
#include <gtest/gtest.h>
#include <libdeflate.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/gfx/detail/PngDeflate.h"

using namespace engine::detail;

namespace {

using Bytes = std::vector<uint8_t>;

struct Case {
    const char* name;
    size_t stride, bpp;
    Bytes data;
};

Bytes Noise(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (uint8_t& v : b) v = uint8_t(rng());
    return b;
}

// Byte k drawn with weight fib(k): the literal code wants lengths far past 15 bits.
Bytes FibonacciBytes(size_t n, unsigned seed) {
    std::vector<double> weights;
    for (double a = 1, b = 1; weights.size() < 40; std::swap(a, b), b += a) weights.push_back(a);
    std::reverse(weights.begin(), weights.end());
    std::mt19937 rng(seed);
    std::discrete_distribution<int> pick(weights.begin(), weights.end());
    Bytes b(n);
    for (uint8_t& v : b) v = uint8_t(pick(rng) * 5);
    return b;
}

// A noise block repeated exactly one window later, then flat paint and a ramp.
Bytes Repeats(size_t n) {
    Bytes b = Noise(n, 3);
    std::copy_n(b.begin(), 4096, b.begin() + 32768);
    std::fill(b.begin() + 40000, b.begin() + 90000, uint8_t(7));
    for (size_t i = 90000; i < n; ++i) b[i] = uint8_t(i / 1000);
    return b;
}

// The same row of noise three times, each row longer than deflate's window: the pixel
// above is out of reach and must not be taken as a match.
Bytes WideRows(size_t stride) {
    const Bytes row = Noise(stride, 4);
    Bytes b;
    for (int i = 0; i < 3; ++i) b.insert(b.end(), row.begin(), row.end());
    return b;
}

// Rows of RGBA pixels with a filter byte, paint blobs on transparency: like a drawing.
Bytes Drawing(size_t w, size_t h) {
    Bytes b((w * 4 + 1) * h, 0);
    for (size_t y = 0; y < h; ++y)
        for (size_t x = 0; x < w; ++x) {
            const size_t dx = x - w / 2, dy = y - h / 2;
            if (dx * dx + dy * dy < w * h / 8) {
                uint8_t* p = &b[y * (w * 4 + 1) + 1 + x * 4];
                p[0] = uint8_t(200 - (dx * dx + dy * dy) / 64), p[1] = 90, p[2] = uint8_t(x / 16), p[3] = 255;
            }
        }
    return b;
}

}  // namespace

TEST(PngDeflateTest, EveryKindOfInputInflatesBackExactly) {
    const Case cases[] = {
        {"nothing", 1, 1, {}},
        {"one byte", 1, 1, {42}},
        {"two bytes", 2, 1, {0, 0}},
        {"short run", 16, 4, Bytes(16, 9)},
        {"noise", 1201, 4, Noise(300000, 1)},
        {"skewed literals", 1001, 4, FibonacciBytes(200000, 2)},
        {"window-edge repeats", 513, 4, Repeats(150000)},
        {"long run", 4097, 4, Bytes(1 << 20, 0)},
        {"drawing", 600 * 4 + 1, 4, Drawing(600, 400)},
        {"rgb rows", 301 * 3 + 1, 3, Drawing(226, 300)},
        {"rows wider than the window", 9000 * 4 + 1, 4, WideRows(9000 * 4 + 1)},
    };
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    PngDeflater deflater;
    for (const PngDeflateEffort effort : {PngDeflateEffort{}, PngDeflateEffort{64, 258, 258}, PngDeflateEffort{1, 3, 0}}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << ", chain " << effort.chainDepth);
            const auto z = deflater.Compress(c.data.data(), c.data.size(), c.stride, c.bpp, effort);
            const Bytes first(z.begin(), z.end());
            Bytes back(c.data.size() + 1);
            size_t got = 0;
            ASSERT_EQ(libdeflate_zlib_decompress(inflater, first.data(), first.size(), back.data(), back.size(), &got),
                      LIBDEFLATE_SUCCESS);
            back.resize(got);
            EXPECT_TRUE(back == c.data);
            // Noise is stored rather than coded: no more than the block headers on top.
            EXPECT_LE(first.size(), c.data.size() + c.data.size() / 4096 + 64);
            // A fresh deflater (another thread's) writes the same bytes.
            PngDeflater other;
            const auto again = other.Compress(c.data.data(), c.data.size(), c.stride, c.bpp, effort);
            EXPECT_TRUE(std::equal(again.begin(), again.end(), first.begin(), first.end()));
        }
    }
    libdeflate_free_decompressor(inflater);
}

TEST(PngDeflateTest, HuffmanLengthsAreCompleteAndHeldToTheLimit) {
    auto fibonacci = [](int n) {
        std::vector<uint32_t> f;
        for (uint32_t a = 1, b = 1; int(f.size()) < n; std::swap(a, b), b += a) f.push_back(a);
        return f;
    };
    std::vector<uint32_t> sparse(286, 0);
    sparse[3] = 1000, sparse[200] = 1, sparse[285] = 7;
    struct LengthCase {
        const char* name;
        std::vector<uint32_t> freq;
        unsigned maxBits;
    };
    const LengthCase cases[] = {
        {"fibonacci, literal limit", fibonacci(30), 15},
        {"fibonacci, code-length limit", fibonacci(19), 7},
        {"uniform", std::vector<uint32_t>(286, 5), 15},
        {"sparse", sparse, 15},
        {"one symbol", {0, 0, 9, 0}, 15},
        {"nothing", std::vector<uint32_t>(30, 0), 15},
    };
    for (const LengthCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> len(c.freq.size(), 99);
        BuildHuffmanLengths(c.freq.data(), int(c.freq.size()), c.maxBits, len.data());
        uint64_t kraft = 0;
        int used = 0;
        for (size_t s = 0; s < len.size(); ++s) {
            EXPECT_LE(len[s], c.maxBits);
            if (c.freq[s]) {
                EXPECT_GT(len[s], 0) << "symbol " << s;
            }
            if (len[s]) {
                kraft += uint64_t{1} << (c.maxBits - len[s]);
                ++used;
            }
        }
        EXPECT_EQ(kraft, uint64_t{1} << c.maxBits);  // complete: neither over- nor under-full
        EXPECT_GE(used, 2);
    }
}
