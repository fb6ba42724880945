// libpng at its default settings (zlib level 6, adaptive filters), the yardstick for our
// PNG codec. Only built when CMake found libpng (SKETCHORY_BENCH_LIBPNG). Not used by the game.
#pragma once
#include <cstdint>
#include <vector>

namespace bench {

// RGBA8, rows top-down.
std::vector<uint8_t> LibpngEncode(const uint8_t* rgba, int width, int height);
// Decodes an 8-bit RGBA file into `rgba` (resized), rows top-down; false on error.
bool LibpngDecode(const std::vector<uint8_t>& file, std::vector<uint8_t>& rgba, std::vector<uint8_t*>& rows);

}  // namespace bench
