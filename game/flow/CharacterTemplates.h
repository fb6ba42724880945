// The character templates the tiles instantiate, by resource path ("Characters/Pets/Kitten").
// The program sets how a template is made (reading the asset tree); loaded templates are
// kept until ReleaseUnreferenced, which the flows call at each switch so the templates and
// pictures of earlier characters do not pile up. Instances are independent of their
// template (shared skeleton data stays alive with them).
#pragma once
#include <functional>
#include <string>

#include "engine/core/Object.h"

namespace Quillby::Sketchory {

class changeSpineTextures;
class SelectedCharacter;

class CharacterTemplates {
public:
    // Makes the template object of a path (outside every scene, Engine::CreateTemplate),
    // carrying a SkeletonAnimation and a configured changeSpineTextures; null with *error.
    using Maker = std::function<engine::Object*(engine::Engine&, const std::string& path, std::string* error)>;
    static void SetMaker(Maker maker);

    // The template of `path`, made on first use; null with *error when it cannot be made.
    static engine::Object* Load(const std::string& path, std::string* error = nullptr);
    // Forgets and destroys every kept template.
    static void ReleaseUnreferenced();
    static size_t Count();

    // What a tile tap does with a template: instantiates it under the holder, stores its
    // rig as the holder's CurrentCharacter (animation name empty) and sets the drawing
    // folder and preset path. The previous character, if any, is destroyed. Null with
    // *error (logged) when the template cannot be made.
    static changeSpineTextures* Choose(SelectedCharacter& holder, const std::string& spinePath,
                                       const std::string& drawingPath, std::string* error = nullptr);
};

}  // namespace Quillby::Sketchory
