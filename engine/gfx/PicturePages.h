// A PDF of pictures for printing, through cairo: one picture per page (portrait, or
// landscape for a picture wider than tall), scaled to fit inside half-inch margins,
// centred, over white paper (callers draw the pictures at the resolution they want
// printed). Pure file-format code.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

enum class PaperSize { A4, Letter };

struct PaperPoints {
    double width = 0, height = 0;  // 1/72 inch, portrait
};
PaperPoints PointsOf(PaperSize paper);

// A picture of RGBA pixels, rows top-down, straight alpha.
struct PagePicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

// The PDF's bytes, or empty with *error (no pages, a picture of the wrong size, cairo failed).
std::vector<uint8_t> PicturePagesPdf(const std::vector<PagePicture>& pages, PaperSize paper, std::string* error = nullptr);

}  // namespace engine
