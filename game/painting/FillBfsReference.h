// The region search written the slow, literal way: two integer queues, the fixed neighbour
// order, a flag byte per pixel in a freshly allocated 4-byte-per-pixel array, and each
// operation's start and match test spelled out with CompareThreshold and IsSameColor.
// Not used by the game: the oracle the span fill is checked against, and the baseline its
// benchmark reports.
#pragma once
#include <cstdint>
#include <vector>

#include "game/painting/FloodFill.h"

namespace Quillby::Sketchory {

// Same contract as RegionFill, except that only the counting operation clamps its seed
// (from above); the others refuse seeds outside the buffer.
RegionResult ReferenceRegionFill(RegionOperation operation, const RegionCanvas& canvas,
                                 std::vector<uint8_t>& lockMaskPixels, int x, int y);

}  // namespace Quillby::Sketchory
