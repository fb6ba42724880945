// Keepsake files from caught poses, drawn with the headless renderer's software
// rasteriser: the animation loop as an animated WebP and a GIF, and the printable pages
// as a PDF. Plain functions for any thread (the game runs them on a BackgroundJob); they
// report progress from 0 to 1 and write each file atomically, so a file in the gallery
// is always whole.
#pragma once
#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gfx/Color.h"
#include "engine/gfx/PicturePages.h"
#include "game/export/KeepsakeCapture.h"

namespace app {

struct LoopFilesResult {
    std::string error;  // empty: both files written
    int frames = 0;
    size_t webpBytes = 0, gifBytes = 0;
};

// The loop drawn at side x side pixels over `background`, written to `webp` and `gif`.
LoopFilesResult WriteLoopFiles(const Quillby::Sketchory::LoopCapture& loop, int side, engine::Color32 background,
                               const std::filesystem::path& webp, const std::filesystem::path& gif,
                               std::atomic<float>* progress = nullptr);

// Every pose on a page of its own (landscape for a pose wider than tall), drawn over
// white `pixels` along the page's long side, written to `pdf`. Empty: written; else the error.
std::string WritePosePages(const std::vector<Quillby::Sketchory::CapturedPose>& poses, engine::PaperSize paper, int pixels,
                           const std::filesystem::path& pdf, std::atomic<float>* progress = nullptr);

// A pose drawn with the software rasteriser: RGBA, rows top-down.
std::vector<uint8_t> DrawPose(const Quillby::Sketchory::CapturedPose& pose, const Quillby::Sketchory::WorldBox& box,
                              int width, int height, engine::Color32 background);

}  // namespace app
