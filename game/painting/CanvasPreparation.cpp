// A new canvas's picture work, on the spot or on a background thread.
#include "game/painting/CanvasPreparation.h"

#include <algorithm>
#include <cstring>

#include "engine/gfx/ScaledCopy.h"

namespace Quillby::Sketchory {

// The counts overlap, since each test runs on its own: grey 76 at alpha 128 adds one to black,
// lightBlue and colour. White at alpha 120 counts as lightBlue and colour but not as white, and
// still ends up opaque in all three layers.
void ReadClearingLayers(std::span<const uint8_t> source, size_t bytes, ClearingLayers& out) {
    out.clear.assign(bytes, 0);
    out.toSave.assign(bytes, 0);
    out.toSaveClear.assign(bytes, 0);
    out.black = out.white = out.colour = out.lightBlue = 0;
    // Taking the shorter length keeps both the reads and the writes in range; the division drops a
    // trailing partial pixel.
    const size_t n = std::min(source.size(), bytes) / 4;
    static constexpr uint8_t kOpaqueWhite[4] = {255, 255, 255, 255};
    static constexpr uint8_t kMarker[4] = {225, 255, 255, 1};
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* s = source.data() + i * 4;
        uint8_t* c = out.clear.data() + i * 4;
        const uint8_t r = s[0], g = s[1], b = s[2], a = s[3];
        const bool grey = r == g && g == b;
        if (grey && (r == 179 || r == 76) && a != 0) ++out.black;
        if (grey && r == 255 && a == 255) ++out.white;
        if (a >= 3 && a <= 254) ++out.lightBlue;
        std::memcpy(c, s, 4);
        if (a != 0) {
            ++out.colour;
            if (grey && r == 255) c[3] = 255;
        }
        // This tests the alpha already raised in `clear`, not the source's. A white pixel has 255
        // or 0 there by now, so white of alpha 0 gets the marker.
        const bool whiteInterior = grey && r == 255 && c[3] >= 200;
        std::memcpy(out.toSave.data() + i * 4, whiteInterior ? kOpaqueWhite : kMarker, 4);
        std::memcpy(out.toSaveClear.data() + i * 4, whiteInterior ? kOpaqueWhite : kMarker, 4);
    }
}

void KeepOutlineInterior(std::span<engine::Color32> pixels) {
    const auto isWhite = [](engine::Color32 c) { return c.r == 255 && c.g == 255 && c.b == 255; };
    // The count is finished before any pixel changes, because one choice must hold for the whole
    // picture. Alpha plays no part in it, so transparent white counts too.
    const bool fewWhite = std::count_if(pixels.begin(), pixels.end(), isWhite) < 100;
    for (engine::Color32& c : pixels) {
        if (fewWhite) {
            if (c.a <= 99) c.a = 0;
        } else if (!isWhite(c)) {
            c.a = 0;
        }
    }
}

void TilePattern(std::span<const uint8_t> src, int patternWidth, int patternHeight, int period, int texWidth, int texHeight,
                 Bytes& out) {
    out.assign(size_t(texWidth) * size_t(texHeight) * 4, 0);
    // A period of zero would divide by zero below; the caller still gets a full-sized transparent
    // layer.
    if (period <= 0) return;
    for (int j = 0; j < texHeight; ++j) {
        const int pj = j % period;
        if (pj >= patternHeight) continue;  // the row stays transparent
        uint8_t* row = out.data() + size_t(j) * size_t(texWidth) * 4;
        const uint8_t* from = src.data() + size_t(pj) * size_t(patternWidth) * 4;
        // One period of the row, then copies of it: pixel k repeats pixel k mod period.
        const int span = std::min(period, texWidth);
        // Where the period is wider than the pattern, the gap keeps the zeros from the assign
        // above.
        for (int k = 0; k < span; ++k)
            if (k < patternWidth) std::memcpy(row + size_t(k) * 4, from + size_t(k) * 4, 4);
        // Source and target never overlap, as k starts at span and at most span pixels are copied.
        // With period 100 and width 250, 100 pixels go to 100 and the last 50 to 200.
        for (int k = span; k < texWidth; k += span)
            std::memcpy(row + size_t(k) * 4, row, size_t(std::min(span, texWidth - k)) * 4);
    }
}

void ScalePatternPixels(const engine::Texture& source, int width, int height, Bytes& out) {
    // As engine::ScaledCopy draws it: the picture widened to RGBA, scaled at texel centres.
    out.assign(size_t(width) * size_t(height) * 4, 0);
    if (source.Width() == 0 || source.Height() == 0 || width <= 0 || height <= 0) return;
    // Declared outside the branch because `from` may point into it until the scaling is done.
    std::vector<engine::Color32> widened;
    const uint8_t* from = source.GetRawTextureData().data();
    if (source.Format() != engine::TextureFormat::RGBA32) {
        widened = source.GetPixels32();
        from = reinterpret_cast<const uint8_t*>(widened.data());
    }
    engine::ScaleRgba(from, source.Width(), source.Height(), out.data(), width, height, engine::FilterMode::Bilinear,
                      engine::TextureWrapMode::Repeat);
}

// The buffer is handed over by move, so the caller must treat its own as spent. It has to hold
// side * side * 4 bytes.
std::shared_ptr<engine::Texture> PatternTexture(Bytes&& scaled, int side) {
    auto t = std::make_shared<engine::Texture>();
    t->AdoptRawTextureData(side, side, engine::TextureFormat::RGBA32, std::move(scaled));
    return t;
}

CanvasPreparation::CanvasPreparation(Inputs in, Pattern roller, Pattern bucket) : inputs(std::move(in)) {
    const size_t bytes = size_t(inputs.width) * size_t(inputs.height) * 4;
    results.clearing.clear.reserve(bytes);
    results.clearing.toSave.reserve(bytes);
    results.clearing.toSaveClear.reserve(bytes);
    results.outlinePixels.reserve(size_t(inputs.width) * size_t(inputs.height));
    results.roller = std::move(roller);
    results.bucket = std::move(bucket);
    for (Pattern* p : {&results.roller, &results.bucket})
        if (p->side > 0) p->scaled.reserve(size_t(p->side) * size_t(p->side) * 4);
    if (results.roller.side > 0) results.roller.tiled.reserve(bytes);
    // Started last, once the inputs are in place and the outputs reserved. The thread works
    // through `this`, so the object must stay at its address until the join.
    worker = std::thread([this] { Run(); });
}

CanvasPreparation::~CanvasPreparation() {
    // Destroying a thread that is still joinable would end the program, and the join also keeps
    // the members alive until Run has finished.
    if (worker.joinable()) worker.join();
}

CanvasPreparation::Results& CanvasPreparation::Take() {
    // The join makes the thread's writes visible to the caller. A second call finds nothing to
    // join and returns the same results.
    if (worker.joinable()) worker.join();
    return results;
}

void CanvasPreparation::Run() {
    const std::span<const uint8_t> image(inputs.imagePixels);
    ReadClearingLayers(image, image.size(), results.clearing);

    if (inputs.traceOutline) {
        // The outline step clears alpha in place, so it works on its own copy of the picture. The
        // byte count must be a multiple of 4 for the copy to fit.
        results.outlinePixels.resize(image.size() / 4);
        std::memcpy(results.outlinePixels.data(), image.data(), image.size());
        KeepOutlineInterior(results.outlinePixels);
        results.outlinePaths = engine::TraceOutlines(reinterpret_cast<const uint8_t*>(results.outlinePixels.data()),
                                                     inputs.width, inputs.height, inputs.outlineOptions);
    }

    Pattern& roller = results.roller;
    if (roller.side > 0) {
        ScalePatternPixels(roller.source, roller.side, roller.side, roller.scaled);
        // Tiling reads the scaled pixels, so it comes second. The period equals the side, which
        // leaves no transparent gaps between the copies.
        TilePattern(roller.scaled, roller.side, roller.side, roller.side, inputs.width, inputs.height, roller.tiled);
    }
    Pattern& bucket = results.bucket;
    if (bucket.side > 0) ScalePatternPixels(bucket.source, bucket.side, bucket.side, bucket.scaled);
}

}  // namespace Quillby::Sketchory
