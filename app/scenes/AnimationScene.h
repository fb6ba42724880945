// The animation scene "CharacterAnimation": the camera the character is handed over to,
// the CharacterAnimator, and the interface a child uses without reading: home (top left),
// next character (right, bobbing), a star button per extra animation, the replay button
// of replay-only characters and the two hint hands. Object names for scripts are in
// docs/headless.md.
#pragma once
#include "app/scenes/GameContext.h"
#include "engine/core/Engine.h"

namespace app {

void RegisterAnimationScene(engine::Engine& engine, GameContext& context);

}  // namespace app
