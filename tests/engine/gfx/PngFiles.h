// Hand-made PNG files for the codec tests: chunks with real CRCs, zlib streams of stored
// (uncompressed) blocks, the five row filters and Adam7 interlacing written straight from
// the PNG format's definitions, so the tests never rely on the encoder they check.
#pragma once
#include <libdeflate.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace pngfiles {

using Bytes = std::vector<uint8_t>;

inline void PutU32(Bytes& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

inline Bytes Signature() { return {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'}; }

inline void AddChunk(Bytes& file, const std::string& type, const Bytes& data) {
    PutU32(file, uint32_t(data.size()));
    const size_t at = file.size();
    file.insert(file.end(), type.begin(), type.end());
    file.insert(file.end(), data.begin(), data.end());
    PutU32(file, libdeflate_crc32(0, file.data() + at, data.size() + 4));
}

inline Bytes Ihdr(uint32_t w, uint32_t h, uint8_t depth, uint8_t colorType, uint8_t interlace = 0) {
    Bytes d;
    PutU32(d, w);
    PutU32(d, h);
    d.insert(d.end(), {depth, colorType, 0, 0, interlace});
    return d;
}

// A zlib stream of stored blocks (at most 65535 bytes each).
inline Bytes StoredZlib(const Bytes& raw) {
    Bytes z = {0x78, 0x01};
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(uint8_t(n));
        z.push_back(uint8_t(n >> 8));
        z.push_back(uint8_t(~n));
        z.push_back(uint8_t(~n >> 8));
        z.insert(z.end(), raw.begin() + at, raw.begin() + at + n);
        at += n;
    } while (at < raw.size());
    PutU32(z, libdeflate_adler32(1, raw.data(), raw.size()));
    return z;
}

inline int Paeth(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
}

// Filters unfiltered scanlines (each rowBytes long) with the given filter per row (cycled),
// prefixing each with its filter-type byte.
inline Bytes Filter(const Bytes& rows, size_t rowBytes, int bpp, const std::vector<int>& filters) {
    Bytes out;
    const size_t count = rowBytes ? rows.size() / rowBytes : 0;
    for (size_t y = 0; y < count; ++y) {
        const int f = filters[y % filters.size()];
        out.push_back(uint8_t(f));
        for (size_t i = 0; i < rowBytes; ++i) {
            const int x = rows[y * rowBytes + i];
            const int a = i >= size_t(bpp) ? rows[y * rowBytes + i - bpp] : 0;
            const int b = y > 0 ? rows[(y - 1) * rowBytes + i] : 0;
            const int c = (y > 0 && i >= size_t(bpp)) ? rows[(y - 1) * rowBytes + i - bpp] : 0;
            const int pred = f == 0 ? 0 : f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : Paeth(a, b, c);
            out.push_back(uint8_t(x - pred));
        }
    }
    return out;
}

// Adam7: the seven passes' pixels (bpp whole bytes each), every pass row with filter None;
// empty passes have no rows at all.
inline Bytes Adam7(const Bytes& pixels, int w, int h, int bpp) {
    const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, y0[7] = {0, 0, 4, 0, 2, 0, 1};
    const int dx[7] = {8, 8, 4, 4, 2, 2, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    Bytes out;
    for (int p = 0; p < 7; ++p) {
        if (x0[p] >= w) continue;
        for (int y = y0[p]; y < h; y += dy[p]) {
            out.push_back(0);
            for (int x = x0[p]; x < w; x += dx[p])
                out.insert(out.end(), pixels.begin() + (size_t(y) * w + x) * bpp,
                           pixels.begin() + (size_t(y) * w + x + 1) * bpp);
        }
    }
    return out;
}

// A whole file: IHDR, optional extra chunks before the image data, IDAT(s), IEND.
struct FileParts {
    Bytes ihdr;
    std::vector<std::pair<std::string, Bytes>> before;  // e.g. PLTE, tRNS, tEXt
    Bytes zlib;
    int idatParts = 1;  // the zlib stream split over this many IDAT chunks
};

inline Bytes Assemble(const FileParts& p) {
    Bytes file = Signature();
    AddChunk(file, "IHDR", p.ihdr);
    for (const auto& [type, data] : p.before) AddChunk(file, type, data);
    const size_t part = (p.zlib.size() + p.idatParts - 1) / p.idatParts;
    for (size_t at = 0; at < p.zlib.size(); at += part)
        AddChunk(file, "IDAT", Bytes(p.zlib.begin() + at, p.zlib.begin() + std::min(p.zlib.size(), at + part)));
    AddChunk(file, "IEND", {});
    return file;
}

}  // namespace pngfiles
