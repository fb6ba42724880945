// The painting screen's palette, for a child's finger: the tool bar along the right edge
// (six round tool buttons, the chosen one slid out, tinted and ringed by the highlight,
// and the undo button below them)
// and, sliding out from behind it, the sub-grid of the chosen tool: the pencil's and the
// brush's colours, the roller's patterns, the bucket's colours with the rainbow bucket,
// the stickers. Lists longer than the screen scroll. Every press speaks or sounds.
//
// Room left for the rest of the screen: the palette keeps to the right edge (the bar is
// kPaletteBarWidth canvas units wide, an open list adds kPaletteListReach to its left);
// the canvas, the sequence's back, next and home buttons and any later buttons have the
// rest. Interface element names (for `press NAME`) are listed in docs/headless.md.
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/painting/DaublyManager.h"

namespace app {

inline constexpr float kPaletteBarWidth = 210.0f;
inline constexpr float kPaletteListReach = 170.0f;

// Builds the palette under `ui` (the painting scene's interface canvas) for `paint`, and
// makes the canvas follow the screen's shape. Called once the canvas object is active.
void BuildPaintingPalette(engine::Engine& engine, engine::Object* ui, Quillby::Sketchory::DaublyManager* paint);

}  // namespace app
