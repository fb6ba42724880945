// Keeps to the layer table: the SDL2 backend is the one place for SDL.
#include <SDL.h>

#include "engine/backends/Platform.h"
