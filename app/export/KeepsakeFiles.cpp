/*
 * Draws caught poses in software and turns them into files: a loop becomes an animated WebP and a
 * GIF, a set of poses becomes a PDF with one picture to a page. Each pose goes through ToDrawList
 * into a SoftwareRasterizer, and TopDown then flips the pixels for the encoder. WriteLoopFiles
 * runs its two encoders side by side on two threads, while WritePosePages draws page after page on
 * the caller's thread. Nothing is written until the encoding has succeeded, and failures come back
 * as text.
 */
#include "app/export/KeepsakeFiles.h"

#include <cstring>
#include <thread>

#include "engine/backends/headless/SoftwareRasterizer.h"
#include "engine/core/Files.h"
#include "engine/gfx/AnimatedPicture.h"

namespace app {
namespace {
using Quillby::Sketchory::CapturedPose;
using Quillby::Sketchory::WorldBox;
constexpr float kMargin = 0.05f;  // of the picture's smaller side, all round
constexpr float kWebpQuality = 80.0f;

// Progress is optional, so null is accepted. Relaxed order is enough because the number stands
// alone: no other data is read on the strength of it.
void Report(std::atomic<float>* progress, float value) {
    if (progress) progress->store(value, std::memory_order_relaxed);
}

// The rasteriser keeps its bottom row first, so the rows are copied in reverse: at a height of
// 480, output row 0 comes from raster row 479.
std::vector<uint8_t> TopDown(const engine::SoftwareRasterizer& raster) {
    const size_t row = size_t(raster.Width()) * 4;
    std::vector<uint8_t> out(raster.Pixels().size());
    for (int y = 0; y < raster.Height(); ++y)
        std::memcpy(out.data() + size_t(y) * row, raster.Pixels().data() + size_t(raster.Height() - 1 - y) * row, row);
    return out;
}
}  // namespace

std::vector<uint8_t> DrawPose(const CapturedPose& pose, const WorldBox& box, int width, int height,
                              engine::Color32 background) {
    engine::DrawList list;
    Quillby::Sketchory::ToDrawList(pose, box, width, height, kMargin, background, list);
    engine::SoftwareRasterizer raster(width, height);
    raster.Render(list, [](const engine::Texture* t) { return engine::TexelSourceOf(*t); });
    return TopDown(raster);
}

LoopFilesResult WriteLoopFiles(const Quillby::Sketchory::LoopCapture& loop, int side, engine::Color32 background,
                               const std::filesystem::path& webp, const std::filesystem::path& gif,
                               std::atomic<float>* progress) {
    LoopFilesResult result;
    if (loop.poses.empty()) {
        result.error = "no frames to write";
        return result;
    }
    background.a = 255;  // the files are opaque: a GIF's one-bit transparency would fringe the outline
    // One box around all the poses keeps the framing still; a box per pose would shift and rescale
    // the character from frame to frame.
    const WorldBox box = Quillby::Sketchory::BoxOf(loop.poses);
    // Rounded to the nearest millisecond: 20 frames per second give 1010 / 20 = 50, and 30 give
    // 1015 / 30 = 33. The rate must be above zero.
    const int frameMs = (1000 + loop.framesPerSecond / 2) / loop.framesPerSecond;
    std::atomic<int> drawn{0};
    // Each pose is drawn twice, once per encoder, and both threads count in `drawn`, so 40 poses
    // make 80 steps.
    const float every = 2.0f * float(loop.poses.size());
    // Each format draws its own frames: the two encoders run side by side and no more than
    // one frame per encoder is ever held.
    auto encode = [&](auto& writer, std::string& error) {
        engine::DrawList list;
        engine::SoftwareRasterizer raster(side, side);
        const auto resolve = [](const engine::Texture* t) { return engine::TexelSourceOf(*t); };
        for (const CapturedPose& pose : loop.poses) {
            Quillby::Sketchory::ToDrawList(pose, box, side, side, kMargin, background, list);
            raster.Render(list, resolve);
            // The flipped copy lives until the end of this statement, long enough for Add. A
            // failure ends this encoder alone; its error text, not the empty result, is what is
            // checked later.
            if (!writer.Add(TopDown(raster).data(), &error)) return std::vector<uint8_t>{};
            // Drawing fills the first 0.9 of the bar; the rest waits for the files to be written.
            Report(progress, 0.9f * float(++drawn) / every);
        }
        return writer.Finish(&error);
    };
    // Lossy at 80: a child's shaded bucket fills and strokes make lossless frames twice
    // the size (bench/keepsake), and at this quality the loop looks as drawn.
    engine::AnimatedWebpWriter webpWriter(side, side, frameMs, false, kWebpQuality);
    engine::AnimatedGifWriter gifWriter(side, side, frameMs);
    std::string gifError;
    std::vector<uint8_t> gifBytes;
    // The thread writes only to its own string and byte vector, so neither needs a lock; they are
    // read after the join.
    std::thread gifThread([&] { gifBytes = encode(gifWriter, gifError); });
    const std::vector<uint8_t> webpBytes = encode(webpWriter, result.error);
    // The join comes before any return, even when the WebP failed: destroying a running
    // std::thread would end the program.
    gifThread.join();
    if (result.error.empty()) result.error = gifError;
    if (!result.error.empty()) return result;
    // A failed WebP write leaves the GIF untried; if the GIF write fails, the WebP is already in
    // place.
    if (!engine::Files::WriteAtomic(webp, webpBytes, &result.error) || !engine::Files::WriteAtomic(gif, gifBytes, &result.error))
        return result;
    result.frames = int(loop.poses.size());
    result.webpBytes = webpBytes.size();
    result.gifBytes = gifBytes.size();
    Report(progress, 1.0f);
    return result;
}

std::string WritePosePages(const std::vector<CapturedPose>& poses, engine::PaperSize paper, int pixels,
                           const std::filesystem::path& pdf, std::atomic<float>* progress) {
    if (poses.empty()) return "no pages to write";
    const engine::PaperPoints size = engine::PointsOf(paper);
    // The short side of the page in pixels: 2000 along A4's long side gives about 1414.
    const int across = int(double(pixels) * size.width / size.height);
    std::vector<engine::PagePicture> pages;
    for (const CapturedPose& pose : poses) {
        // Each page fits its own pose, on a landscape page when the pose is wider than tall.
        const WorldBox box = Quillby::Sketchory::BoxOf(pose);
        // An empty or square box keeps the page upright. A box 3 wide and 2 tall swaps the sides,
        // giving about 2000 x 1414 on A4.
        const bool wide = !box.Empty() && box.max.x - box.min.x > box.max.y - box.min.y;
        const int width = wide ? pixels : across, height = wide ? across : pixels;
        pages.push_back({width, height, DrawPose(pose, box, width, height, {255, 255, 255, 255})});
        Report(progress, 0.8f * float(pages.size()) / float(poses.size()));
    }
    std::string error;
    const std::vector<uint8_t> bytes = engine::PicturePagesPdf(pages, paper, &error);
    if (bytes.empty()) return error;
    if (!engine::Files::WriteAtomic(pdf, bytes, &error)) return error;
    Report(progress, 1.0f);
    return {};
}

}  // namespace app
