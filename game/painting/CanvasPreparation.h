// The pixel work of a new canvas that depends only on pictures: the clearing layers and
// their counts, the outline's white interior and its traced paths, the roller's scaled
// and tiled pattern and the pattern bucket's scaled rainbow. The same functions serve the
// canvas built at once and a preparation run on a background thread while the camera
// travels to the body part, so both give the same bytes. Not the canvas itself (buffers
// in use, textures, history): DaublyManager takes the results on the main thread.
// Leans on engine::ScaleRgba and engine::TraceOutlines.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <thread>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/gfx/SpriteOutline.h"
#include "engine/gfx/Texture.h"

namespace Quillby::Sketchory {

using Bytes = std::vector<uint8_t>;

// The body-part picture read as the canvas's starting layers: `clear` as read (a white
// pixel made opaque), `toSave` and `toSaveClear` opaque white inside and the marker
// (225, 255, 255, 1) elsewhere, and the pixel counts the progress is measured against.
// `bytes` is the canvas's size; pixels past the source stay zero.
struct ClearingLayers {
    Bytes clear, toSave, toSaveClear;
    int black = 0, white = 0, colour = 0, lightBlue = 0;
};
void ReadClearingLayers(std::span<const uint8_t> source, size_t bytes, ClearingLayers& out);

// The outline's source: only the white interior stays opaque; with fewer than 100 white
// pixels every pixel of alpha 100 and above stays instead. In place, RGBA bytes.
void KeepOutlineInterior(std::span<engine::Color32> pixels);

// The roller's canvas-sized layer: canvas pixel (k, j) is scaled pattern pixel
// (k mod period, j mod period), transparent where that lies outside the pattern.
void TilePattern(std::span<const uint8_t> scaled, int patternWidth, int patternHeight, int period, int texWidth,
                 int texHeight, Bytes& out);

// Bilinear copy of an RGBA32 texture at width x height with repeated edges, into `out`
// (its capacity reserved by the caller keeps the memory where the caller allocates).
void ScalePatternPixels(const engine::Texture& source, int width, int height, Bytes& out);

// The texture engine::ScaledCopy makes of those pixels: side x side, default settings, applied once.
std::shared_ptr<engine::Texture> PatternTexture(Bytes&& scaled, int side);

// What a canvas built from one body-part picture needs, worked out on a background thread.
// Inputs are copies taken on the main thread; outputs are reserved there too (memory
// allocated by one thread and freed by another would not be reused by the game).
class CanvasPreparation {
public:
    struct Pattern {
        int side = 0;            // scaled to side x side; 0: none
        engine::Texture source;  // copy of the picture
        Bytes scaled;
        Bytes tiled;             // roller only: the canvas-sized layer
    };
    struct Inputs {
        std::shared_ptr<engine::Texture> image;  // compared on taking, never read by the thread
        uint64_t imageVersion = 0;
        int width = 0, height = 0;
        Bytes imagePixels;                       // RGBA32 copy
        engine::OutlineOptions outlineOptions;
        bool traceOutline = false;
        std::shared_ptr<engine::Texture> pattern, rainbow;  // compared on taking
        uint64_t patternVersion = 0, rainbowVersion = 0;
        int patternIndex = -1;
    };
    struct Results {
        ClearingLayers clearing;
        std::vector<engine::Color32> outlinePixels;
        std::vector<engine::Path2D> outlinePaths;  // pixel units, as traced
        Pattern roller, bucket;
    };

    // Starts the work on its own thread. `roller` and `bucket` carry the copies of the
    // pattern pictures and their sides (side 0: not prepared).
    CanvasPreparation(Inputs inputs, Pattern roller, Pattern bucket);
    ~CanvasPreparation();  // waits for the thread
    CanvasPreparation(const CanvasPreparation&) = delete;
    CanvasPreparation& operator=(const CanvasPreparation&) = delete;

    const Inputs& In() const { return inputs; }
    // Waits for the thread; the results are the caller's from then on.
    Results& Take();

private:
    void Run();

    Inputs inputs;
    Results results;
    std::thread worker;
};

// Where a component keeps its preparation: a copy of the component starts without one, a
// preparation belongs to the canvas that asked for it.
struct PreparationSlot {
    PreparationSlot() = default;
    PreparationSlot(const PreparationSlot&) {}
    PreparationSlot& operator=(const PreparationSlot&) { return *this; }
    std::unique_ptr<CanvasPreparation> job;
};

}  // namespace Quillby::Sketchory
