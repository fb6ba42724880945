// A picture of a character in its setup pose, made straight from its part images on the
// sheet (each image where it was cut out, copies moved to their joints and mirrored),
// composed back to front. Used for the selection tiles' thumbnails. Independent of the
// skeleton runtime on purpose: the tests compare the runtime's setup pose against the
// parts' sheet positions.
#pragma once
#include <map>
#include <string>

#include "content/tools/CharacterSource.h"
#include "content/tools/RgbaImage.h"

namespace content {

struct PlacedImage {
    RgbaImage image;
    int left = 0, top = 0;  // sheet position of the image's top-left corner
};

// Composes every part in draw order and crops to what is drawn plus `margin` pixels.
RgbaImage ComposeSetupPose(const CharacterSource& character, const std::map<std::string, PlacedImage>& images, int margin);

// Scales down (area average over premultiplied colour) to fit maxSide x maxSide; never up.
RgbaImage FitInto(const RgbaImage& image, int maxSide);

}  // namespace content
