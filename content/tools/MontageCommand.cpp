// The "montage" command.
#include "content/tools/MontageCommand.h"

#include <cmath>

#include "content/tools/ContentError.h"
#include "content/tools/RgbaImage.h"
#include "content/tools/SetupPoseSheet.h"

namespace content {

// Sizes a grid for the given images, paints an opaque checkerboard, then reads, shrinks and blends
// each picture into the middle of its cell, filling rows left to right in argument order. The
// result is written last, so an unreadable input stops the command before the output is touched.
int RunMontageCommand(const std::vector<std::string>& args) {
    if (args.size() < 3) Fail("montage", "usage: montage <output.png> <cell size> <image.png>...");
    const int cell = std::stoi(args[1]);
    const int count = int(args.size()) - 2;
    // The factor 1.6 favours columns over rows: 10 images give ceil(sqrt(16)) = 4 columns and (10
    // + 3) / 4 = 3 rows.
    const int columns = std::max(1, int(std::ceil(std::sqrt(double(count) * 1.6))));
    const int rows = (count + columns - 1) / columns;
    RgbaImage sheet(columns * cell, rows * cell);
    for (int y = 0; y < sheet.height; ++y)
        for (int x = 0; x < sheet.width; ++x) {
            const uint8_t v = ((x / 16 + y / 16) % 2) ? 236 : 250;
            uint8_t* p = sheet.At(x, y);
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    for (int i = 0; i < count; ++i) {
        RgbaImage image = FitInto(ReadPng(args[size_t(i) + 2]), cell - 8);
        const int ox = (i % columns) * cell + (cell - image.width) / 2, oy = (i / columns) * cell + (cell - image.height) / 2;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const uint8_t* s = image.At(x, y);
                uint8_t* d = sheet.At(ox + x, oy + y);
                // The checkerboard is already opaque, so a plain mix by source alpha is enough and
                // the sheet's alpha stays 255.
                for (int c = 0; c < 3; ++c) d[c] = uint8_t((s[c] * s[3] + d[c] * (255 - s[3])) / 255);
            }
    }
    WritePng(sheet, args[0]);
    return 0;
}

}  // namespace content
