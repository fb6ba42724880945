// btnscrollAudio: on a selection tile, speaks the tile's clip once each time the tile
// passes through the middle of the screen (world x within 0.5 of 0; on a screen canvas,
// canvas units from the screen centre at 100 to the unit), and only again after it has
// moved more than 2 units away. The voice plays on a source of the
// chosen-character holder's object, so it outlives the page it was started from.
// Attach with `tile->AddComponent<btnscrollAudio>()->audioClip = clip;`.
#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

class btnscrollAudio : public engine::ComponentOf<btnscrollAudio> {
public:
    engine::AudioSource* audio = nullptr;  // taken on the first frame
    std::shared_ptr<engine::AudioClip> audioClip;
    bool canPlayAudio = true;
    int panelNumber = 0;  // not read

protected:
    void Start() override;
    void Update() override;
};
