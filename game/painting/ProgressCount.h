// The pixel counts of the save-and-evaluate step: how much of the body part's outline,
// white interior and translucent area is still unpainted. One pass over the canvas,
// vectorised (AVX-512 or AVX2 when the processor has it, SSE2 otherwise, plain C++ elsewhere); every
// path gives the same numbers. Pure function over a buffer; the thresholds and the texts
// that use the counts stay with the canvas.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

namespace Quillby::Sketchory {

struct ProgressCounts {
    int blackRemaining = 0;      // r = g = b = 76 or 179, alpha not 0
    int unpainted = 0;           // r, g, b = 76, 179, 255 (grey or white) or (225, 245, 255), any alpha
    int whiteRemaining = 0;      // (255, 255, 255, 255)
    int lightBlueRemaining = 0;  // alpha 3 to 199

    friend bool operator==(const ProgressCounts&, const ProgressCounts&) = default;
};

// Counts over the first `pixelCount` pixels of `rgba` (4 bytes each; fewer when the
// buffer is shorter).
ProgressCounts CountProgress(std::span<const uint8_t> rgba, size_t pixelCount);

// The same counts with the plain loop only (the reference the fast paths are tested against).
ProgressCounts CountProgressPlain(std::span<const uint8_t> rgba, size_t pixelCount);

// Each pass by name, so tests can hold every one this processor runs to the plain loop
// (CountProgress picks the widest). A pass the processor or build lacks does not run.
enum class ProgressPass { Plain, Sse2, Avx2, Avx512 };
bool ProgressPassRuns(ProgressPass pass);
ProgressCounts CountProgressWith(ProgressPass pass, std::span<const uint8_t> rgba, size_t pixelCount);

}  // namespace Quillby::Sketchory
