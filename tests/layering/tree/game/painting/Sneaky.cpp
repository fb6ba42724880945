// Breaks the layer table twice: SDL in the game, and the game reaching up into app/.
#include <SDL.h>

#include "app/cli/Game.h"
#include "engine/core/Log.h"
