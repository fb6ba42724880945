// Character templates read from the asset tree.
#include "app/scenes/CharacterTemplate.h"

#include <filesystem>
#include <map>

#include "app/scenes/SceneAssets.h"
#include "app/scenes/ScenePictures.h"
#include "engine/core/Files.h"
#include "engine/audio/AudioSource.h"
#include "game/flow/CharacterTemplates.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/skin/changeSpineTextures.h"
#include "skeleton/CharacterLoader.h"
#include "skeleton/SkeletonAnimation.h"

namespace app {

// Both failures return null before any object is made, so there is nothing to clean up. `error`
// may be null when the caller doesn't want the reason.
engine::Object* MakeCharacterTemplate(engine::Engine& engine, const std::string& path, std::string* error) {
    // Checked before the path is joined to the asset folder: an absolute path would replace that
    // folder and ".." could climb out of it.
    if (!engine::Files::IsSafeRelativePath(path)) {
        if (error) *error = "\"" + path + "\" is not a resource path";
        return nullptr;
    }
    const std::filesystem::path folder = Assets() / path;
    auto loaded = skeleton::LoadCharacter(folder);
    if (!loaded) {
        if (error) *error = loaded.error;
        return nullptr;
    }
    // Named after the last folder, so "Characters/Pets/Kitten" gives "Kitten".
    engine::Object* o = engine.CreateTemplate(folder.filename().string());
    auto* animation = o->AddComponent<skeleton::SkeletonAnimation>();
    animation->Initialize(loaded.value.skeletonData);
    animation->SetAnimationName("");
    auto* rig = o->AddComponent<Quillby::Sketchory::changeSpineTextures>();
    rig->Configure(loaded.value.rig, *loaded.value.skeletonData, [](const std::string& clip) { return Voice(clip); });
    return o;
}

namespace {
std::map<std::string, ClipPtr>& LoadedHolderClips() {
    static std::map<std::string, ClipPtr> clips;
    return clips;
}
}  // namespace

ClipPtr HolderClip(const std::string& name) {
    // A new name starts with a null entry that is filled once. A sound that comes back null is
    // kept too, so it is not looked for again.
    auto [it, fresh] = LoadedHolderClips().try_emplace(name);
    if (fresh) it->second = Sound(name);
    return it->second;
}

Quillby::Sketchory::SelectedCharacter* MakeHolder(engine::Engine& e) {
    using Quillby::Sketchory::SelectedCharacter;
    Quillby::Sketchory::ServiceManager* services = Quillby::Sketchory::ServiceManager::instance();
    if (SelectedCharacter* registered = services ? services->selectedCharacter.Get() : nullptr) {
        // As a new copy of the selection scene's holder does: the registered one stays
        // and lets its character go.
        registered->DropCharacter();
        return registered;
    }
    engine::Object* o = e.CreateObject("SelectedCharacter");
    o->SetActive(false);
    engine::Object* sounds = e.CreateObject("SelectionSounds");
    sounds->SetParent(o, false);
    sounds->AddComponent<engine::AudioSource>();
    auto* holder = o->AddComponent<SelectedCharacter>();
    holder->BgAudioSource = o->AddComponent<engine::AudioSource>();
    holder->SelectionAudio = HolderClip("Music/Selection");
    holder->PaintingAudio = HolderClip("Music/Painting");
    for (const char* clip : {"Music/Animation1", "Music/Animation2"})
        if (auto c = HolderClip(clip)) holder->AnimationAudio.push_back(c);
    // The coming scene's pictures decode in the background while the loading panel shows,
    // so its build takes them decoded. They are small beside the selection screen's, which
    // they sit next to for that moment.
    holder->switchBegins = [](const std::string& scene) {
        if (!PicturesOfScene(scene).empty()) PrefetchScenePictures({scene.c_str()});
    };
    o->SetActive(true);
    return holder;
}

// Must run before the flows ask for their first template, since this is where CharacterTemplates
// gets its maker.
void InstallCharacterTemplates() { Quillby::Sketchory::CharacterTemplates::SetMaker(MakeCharacterTemplate); }

}  // namespace app
