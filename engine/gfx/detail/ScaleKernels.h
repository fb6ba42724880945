// Inner loops of the scaled copy (ScaledCopy.h): axis tables, the horizontal pass that
// turns a source row into 16-bit intermediates, and the vertical pass that blends two of
// them into output bytes. Internal to engine/gfx; exposed so tests can hold the SSE2 and
// plain versions to the same bytes.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/gfx/Texture.h"

namespace engine::detail {

// Fixed-point layout. Horizontal weights have 11 bits; the intermediate keeps value x 128
// (fits int16 up to 32640); vertical weights have 14 bits; output = intermediate-blend >> 21.
inline constexpr int kHorizontalBits = 11;
inline constexpr int kVerticalBits = 14;

// For each destination texel along one axis: the two wrapped source taps and the weight
// of the second tap (0 .. 1 << bits). Point filtering uses index0 only.
struct ScaleAxis {
    std::vector<int32_t> index0, index1;
    std::vector<int32_t> weight;
};
ScaleAxis BuildScaleAxis(int sourceSize, int destinationSize, TextureWrapMode wrap, FilterMode filter, int bits);

// Packs each column's pair of horizontal weights as ((1 << bits) - w) | (w << 16), the
// operand layout of the multiply-add in the SSE2 pass.
std::vector<int32_t> PackColumnWeights(const ScaleAxis& columns);

// One source row (RGBA8) -> width x 4 int16 intermediates.
void HorizontalPassPlain(const uint8_t* row, const ScaleAxis& columns, const int32_t* packedWeights, int width,
                         int16_t* out);
// Two intermediate rows -> count output bytes; weight1 is the second row's 14-bit weight.
void VerticalPassPlain(const int16_t* row0, const int16_t* row1, int weight1, uint8_t* out, int count);

#if defined(__SSE2__)
inline constexpr bool kHaveSse2 = true;
void HorizontalPassSse2(const uint8_t* row, const ScaleAxis& columns, const int32_t* packedWeights, int width,
                        int16_t* out);
void VerticalPassSse2(const int16_t* row0, const int16_t* row1, int weight1, uint8_t* out, int count);
// The vertical pass sixteen intermediates per step, for processors with AVX2 (same bytes);
// null when this processor or build has none.
using VerticalPass = void (*)(const int16_t* row0, const int16_t* row1, int weight1, uint8_t* out, int count);
VerticalPass VerticalPassAvx2IfAvailable();
// The same with AVX-512BW, thirty-two intermediates per step; null without it.
VerticalPass VerticalPassAvx512IfAvailable();
#else
inline constexpr bool kHaveSse2 = false;
#endif

// The horizontal pass for many rows through the same columns, sixteen texels per step with
// AVX-512BW wherever a step's taps lie within sixteen consecutive source pixels (any upscale,
// mirrored edges included): one load and two permutes fetch the taps, then the SSE2 pass's
// multiply-add. Other steps and the last columns take the plain pass; same bytes. Without
// AVX-512BW, Wide() is false and Run is not to be called.
class HorizontalPlan {
public:
    HorizontalPlan() = default;
    HorizontalPlan(const ScaleAxis& columns, const std::vector<int32_t>& packedWeights, int sourceWidth);
    bool Wide() const { return !steps.empty(); }
    void Run(const uint8_t* row, const ScaleAxis& columns, int width, int16_t* out) const;

    // Per step: the first source pixel loaded (-1: the plain pass), the two taps relative to
    // it, and the packed weights laid out for the four pixels of each 128-bit lane.
    static constexpr size_t kStepInts = 1 + 16 + 16 + 4 * 16;

private:
    std::vector<int32_t> steps;
};

// The whole scale with the chosen kernels (simd is ignored without SSE2).
void ScaleRgbaWith(bool simd, const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                   int destinationWidth, int destinationHeight, FilterMode filter, TextureWrapMode wrap);

}  // namespace engine::detail
