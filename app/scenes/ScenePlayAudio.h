// The voice and effect player every scene puts on its main camera, filled from the asset
// tree: its own source, the six tool sounds each on a source of its own, and every clip
// (effects, colour names, praise lines, start lines, selection voices) decoded now, at
// scene set-up, so that starting one later costs the frame nothing.
#pragma once
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/ui/PlayAudio.h"

namespace app {

Quillby::Sketchory::PlayAudio* AddPlayAudio(engine::Engine& engine, engine::Object* camera);

}  // namespace app
