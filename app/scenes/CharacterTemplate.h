// Character templates from the asset tree: "Characters/Pets/Kitten" -> the folder
// <assets>/Characters/Pets/Kitten loaded with the skeleton runtime into a template object
// (outside every scene) carrying its SkeletonAnimation and configured changeSpineTextures,
// its clips spoken in the voice language. InstallCharacterTemplates hands this maker to
// the flows (CharacterTemplates), which keep and release the templates. Also the holder.
#pragma once
#include <string>

#include "app/scenes/SceneAssets.h"
#include "engine/core/Engine.h"

namespace Quillby::Sketchory {
class SelectedCharacter;
}

namespace app {

// The chosen-character holder as the selection scene makes it (music source and clips, the
// child whose source plays the screen's sounds), registered with the service object.
// Returns the registered holder when there is one already.
Quillby::Sketchory::SelectedCharacter* MakeHolder(engine::Engine& engine);
// The holder's music, each clip decoded once per process (the splash starts decoding them
// in the background, PrefetchGameClips).
app::ClipPtr HolderClip(const std::string& name);

engine::Object* MakeCharacterTemplate(engine::Engine& engine, const std::string& path, std::string* error);
void InstallCharacterTemplates();

}  // namespace app
