// ChangeTexturesSlowly: the selection scene's start. It shows the loading panel while the
// screen settles and, in the next-character chain, opens the next character of the page
// list straight in the painting scene. Its two public operations are the chooser's
// buttons (paint again, watch the animation). Leans on the holder and the service object.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Quillby::Sketchory {

class ChangeTexturesSlowly : public engine::ComponentOf<ChangeTexturesSlowly> {
public:
    void LoadDrawingScene();
    void LoadCharacterAnimationScene();

protected:
    void OnEnable() override;

private:
    engine::Routine StartOfScene();
};

}  // namespace Quillby::Sketchory
