// daubly::LoadScene: a scene switch on a timer. On its first frame it waits `time`
// seconds of game time, then loads the scene named SceneName alone (and the overlay on
// top, as every full-screen load does). An unknown name is logged and nothing happens.
#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace daubly {

class LoadScene : public engine::ComponentOf<LoadScene> {
public:
    std::string SceneName;
    float time = 1.0f;

protected:
    void Start() override;

private:
    engine::Routine AfterTime();
};

}  // namespace daubly
