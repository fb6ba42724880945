// Draws a skeleton's current pose the way the runtime places it: every slot's region
// attachment, corners from the runtime's own world vertices, sampled from the atlas page
// (nearest texel) and laid over each other in draw order, 100 pixels per world unit.
// Also the area-average reduction the selection thumbnails use. Test code: no meshes,
// no tint, no premultiplied blending; enough to see where the runtime puts each picture.
#pragma once
#include "skeleton/Skeleton.h"
#include "tests/content/AssetTree.h"

namespace assettree {

// The pose cropped to what it draws plus `margin` transparent pixels.
Image DrawPose(const skeleton::Skeleton& skeleton, int margin);

// Scales down to fit maxSide x maxSide (never up), averaging premultiplied colour.
Image Reduce(const Image& image, int maxSide);

// A grid of images, each reduced into a cell, over a light checkerboard.
Image Sheet(const std::vector<Image>& images, int cell);

}  // namespace assettree
