// "montage": lays PNG images out on a grid over a light checkerboard, each scaled down to
// fit its cell, so a reviewer sees a whole folder of art at a glance. A review aid, not
// part of the asset tree.
#pragma once
#include <string>
#include <vector>

namespace content {

// args: <output.png> <cell size> <image.png>...
int RunMontageCommand(const std::vector<std::string>& args);

}  // namespace content
