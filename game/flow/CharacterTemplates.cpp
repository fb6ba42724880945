// Kept character templates and the instantiation a tile tap makes.
#include "game/flow/CharacterTemplates.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/flow/SelectedCharacter.h"
#include "game/skin/changeSpineTextures.h"
#include "skeleton/SkeletonAnimation.h"

namespace Quillby::Sketchory {
namespace {
// A static inside a function is built on first use, so a maker can be set even while other globals
// are still being initialised.
CharacterTemplates::Maker& TheMaker() {
    static CharacterTemplates::Maker maker;
    return maker;
}
// Templates by resource path. An entry whose Ref no longer yields an object counts as absent: Load
// drops it and makes the template again, and Count skips it.
std::map<std::string, engine::Ref<engine::Object>>& Kept() {
    static std::map<std::string, engine::Ref<engine::Object>> kept;
    return kept;
}
}  // namespace

void CharacterTemplates::SetMaker(Maker maker) { TheMaker() = std::move(maker); }

// Returns the kept template or makes one with the maker, which must have been set and needs a
// current engine. Failures are not remembered, so the next call for the path tries again. The
// error pointer may be null.
engine::Object* CharacterTemplates::Load(const std::string& path, std::string* error) {
    auto& kept = Kept();
    if (auto it = kept.find(path); it != kept.end()) {
        if (engine::Object* o = it->second.Get()) return o;
        kept.erase(it);
    }
    if (!engine::Engine::HasCurrent() || !TheMaker()) {
        if (error) *error = "no way to make the character template \"" + path + "\"";
        return nullptr;
    }
    engine::Object* made = TheMaker()(engine::Engine::Current(), path, error);
    if (made) kept[path].Reset(made);
    return made;
}

// Destroys every kept template that still exists, so the next Load of its path makes a new one.
// Without a current engine only the entries are dropped.
void CharacterTemplates::ReleaseUnreferenced() {
    auto& kept = Kept();
    if (engine::Engine::HasCurrent())
        for (auto& [path, ref] : kept)
            if (engine::Object* o = ref.Get()) engine::Engine::Current().Destroy(o);
    kept.clear();
}

size_t CharacterTemplates::Count() {
    size_t n = 0;
    for (auto& [path, ref] : Kept()) n += ref ? 1 : 0;
    return n;
}

// Replaces the holder's character with a new instance of the template and returns its rig, or null
// with the reason logged and, if asked for, stored in the error string. It starts no scene;
// callers follow it with LoadTextures.
changeSpineTextures* CharacterTemplates::Choose(SelectedCharacter& holder, const std::string& spinePath,
                                                const std::string& drawingPath, std::string* error) {
    std::string why;
    engine::Object* templ = Load(spinePath, &why);
    if (!templ) {
        engine::Log::Error("character \"" + spinePath + "\" cannot be opened: " + why);
        if (error) *error = why;
        return nullptr;
    }
    engine::Engine& e = holder.GetEngine();
    // The old character goes only once the template is there, so a failed load leaves the holder
    // as it was. The reference is cleared at once, because the exit for a missing rig would
    // otherwise leave it naming a destroyed object.
    if (changeSpineTextures* old = holder.CurrentCharacter.Get()) e.Destroy(&old->GetObject());
    holder.CurrentCharacter.Reset();
    engine::Object* character = e.Instantiate(*templ, &holder.GetObject(), false);
    auto* rig = character->GetComponent<changeSpineTextures>();
    if (!rig) {
        e.Destroy(character);
        if (error) *error = "the template \"" + spinePath + "\" has no rig";
        engine::Log::Error("character \"" + spinePath + "\" cannot be opened: it has no rig");
        return nullptr;
    }
    if (auto* anim = character->GetComponent<skeleton::SkeletonAnimation>()) anim->SetAnimationName("");
    rig->CharacterLocalPath = drawingPath;
    // The closing slash lets a file name be appended directly: "cats/tom" becomes the data folder
    // followed by "/cats/tom/". It is the same folder in which the tile looks for its snapshot.
    rig->CharacterPresetPath = e.PersistentDataPath().string() + "/" + drawingPath + "/";
    // Set last, so the holder receives a rig whose paths are already filled in.
    holder.CurrentCharacter.Reset(rig);
    return rig;
}

}  // namespace Quillby::Sketchory
