// Splash: the start-up scene's component. On its first frame it starts loading the
// selection scene in the background with its activation held and starts the analytics
// session; when the splash animation completes (CheckOver) the selection scene replaces
// the start-up scene, the overlay is added, and the first-launch, install-day and session
// analytics go out. The engine's log stays on on the desktop (it is how a parent learns
// why a drawing could not be read); `quietLog` turns it off as the phone build does.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace Quillby::Sketchory {

class Splash : public engine::ComponentOf<Splash> {
public:
    std::shared_ptr<engine::SceneOperation> selectionScene;  // the held background load
    bool quietLog = false;

    // The splash animation is over: let the selection scene in.
    void CheckOver();
    bool IsOver() const { return over; }

protected:
    void Start() override;

private:
    bool over = false;
};

}  // namespace Quillby::Sketchory
