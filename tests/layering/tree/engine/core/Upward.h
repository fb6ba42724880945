// Breaks the layer table once: the engine reaching up into the game.
#pragma once
#include <vector>

#include "game/painting/PathUtil.h"
