// Runs the game: picks the platform (a window, or headless when asked or when no display
// is available), builds the engine with the data folder, registers the scenes, loads
// build index 0 and drives the frame loop until the window closes, the frames run out or
// the script ends.
#pragma once
#include "app/cli/CommandLine.h"

namespace app {

int RunGame(const Options& options);

}  // namespace app
