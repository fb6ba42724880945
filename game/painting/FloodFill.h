// The canvas's 4-connected region search: the three region fills, the five area locks and
// the area count, as one search parameterised by variant. Free functions over plain pixel
// buffers; the painting engine owns the buffers, the flags and the event. Not the paint or
// pattern bucket (FillBucket.h). Leans on FillBuffers.h and glm for the event's position.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "game/painting/FillBuffers.h"

namespace Quillby::Sketchory {

// Variants ----------------------------------------------------------------------------------
// Each operation reads the seed colour S from its tested buffer, may refuse to start, then
// joins every pixel 4-connected to the seed whose colour passes the match test. The test
// always compares with S (and paintColor), never with the pixel a neighbour was reached from.

enum class RegionOperation : uint8_t {
    FloodFillWithTreshold,
    FloodFillMaskOnly,
    FloodFillMaskOnlyWithThreshold,
    LockAreaFill,
    LockAreaFillMaskOnly,
    LockMaskFillWithThreshold,
    LockAreaFillWithThresholdMaskOnly,
    LockAreaFillWithThresholdMaskOnlyGetArea,
};

enum class TestedBuffer : uint8_t { Pixels, MaskPixels };

enum class MatchTest : uint8_t {
    ThresholdToSeed,         // each of r, g, b, a within paintThreshold of S
    EqualToSeed,             // r, g, b and a all equal to S
    SeedOrPaintRgb,          // each of r, g, b equals S's or paintColor's channel; alpha not compared
    ThresholdToSeedOrPaint,  // each of r, g, b, a within paintThreshold of S's or paintColor's channel
};

// Start refusals, combined as bits. The first three apply only while canDrawOnBlack is false.
enum StartRefusal : uint8_t {
    kRefuseBlack = 1,        // S r = g = b = 0 and S alpha != 0
    kRefuseTransparent = 2,  // S alpha = 0
    kRefuseOpaque = 4,       // S alpha != 0
    kRefusePaintColor = 8,   // S r, g, b equal paintColor's (whatever canDrawOnBlack says)
};

struct RegionVariant {
    TestedBuffer tested = TestedBuffer::Pixels;
    uint8_t refusals = 0;  // StartRefusal bits
    MatchTest match = MatchTest::EqualToSeed;
    bool paint = false;  // joined pixels are painted with DrawPoint into `pixels` (region fills)
    bool count = false;  // joined pixels carrying paintColor's r, g, b are counted (area count)
};

// The canvas's table. LockMaskFillWithThreshold refuses black seeds like the other area
// locks (its flags have no reader, so the choice shows nowhere).
RegionVariant VariantOf(RegionOperation operation);

// Inputs ------------------------------------------------------------------------------------

struct RegionCanvas {
    PixelBuffer pixels;           // tested by the Pixels variants, painted by the fills, read by the count
    ConstPixelBuffer maskPixels;  // tested by the MaskPixels variants
    engine::Color32 paintColor{255, 0, 0, 255};
    uint8_t paintThreshold = 128;
    bool canDrawOnBlack = true;
};

struct RegionResult {
    bool started = false;  // false: refused or unusable buffers, and nothing was changed
    int x = 0, y = 0;      // the seed, clamped (FillBuffers.h)
    int fullArea = 0;      // pixels joined (every variant)
    int filledArea = 0;    // joined pixels whose `pixels` r, g, b equal paintColor's (count variants only)
};

// The search ----------------------------------------------------------------------------------
// Result, exactly as the two-queue breadth-first search of the canvas gives it: the joined
// set is the 4-connected component of matching pixels around the seed. The seed itself
// always passes its own test, so it is in that component; the queue search flags it only
// when a joined neighbour examines it again, which happens exactly when at least one of its
// four neighbours matches (that neighbour joins first, then looks back). A seed with no
// matching neighbour therefore joins nothing at all, and otherwise the whole component
// (seed included) joins. Joining order never shows: painting, flags and counts are per pixel.
//
// Once started, lockMaskPixels becomes a fresh zeroed texWidth x texHeight x 4 array (its
// storage is reused, so this is a memset) whose first byte is 1 for each joined pixel. A
// refused start leaves it, and everything else, untouched. The tested buffer decides the
// size; `pixels` must match it when the variant paints or counts.
//
// Implemented as a span fill on 32-bit pixels with an explicit stack of row segments; the
// flags double as its visited set because painted pixels may still pass the test.
RegionResult RegionFill(const RegionVariant& variant, const RegionCanvas& canvas, std::vector<uint8_t>& lockMaskPixels,
                        int x, int y);
inline RegionResult RegionFill(RegionOperation operation, const RegionCanvas& canvas,
                               std::vector<uint8_t>& lockMaskPixels, int x, int y) {
    return RegionFill(VariantOf(operation), canvas, lockMaskPixels, x, y);
}

// Area count ----------------------------------------------------------------------------------
// Arguments of the AreaWasPainted event.
struct AreaPainted {
    int fullArea = 0;
    int filledArea = 0;
    float percentageFilled = 0;  // filledArea / fullArea * 100 in floats; NaN when fullArea is 0
    glm::vec3 point{0.0f};       // PixelToWorld of the clamped seed
};

// Position of pixel (x, y) relative to the canvas centre, in world units:
// ((x / texWidth - 0.5) * canvasSize.x, (y / texHeight - 0.5) * canvasSize.y, 0), float division;
// canvasSize is the size of the canvas renderer's bounds.
glm::vec3 PixelToWorld(int x, int y, int texWidth, int texHeight, glm::vec2 canvasSize);

// The area lock that counts (LockAreaFillWithThresholdMaskOnlyGetArea): the search above,
// then the event arguments when getArea is set and the search started. Whether anybody
// listens is the caller's business. The seed is clamped from above (as every kernel does).
std::optional<AreaPainted> AreaCount(const RegionCanvas& canvas, std::vector<uint8_t>& lockMaskPixels, int x, int y,
                                     bool getArea, glm::vec2 canvasSize);

}  // namespace Quillby::Sketchory
