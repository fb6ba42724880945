// A selection tile's voice as it scrolls through the centre.
#include "game/ui/btnscrollAudio.h"

#include "engine/core/Object.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"

void btnscrollAudio::Start() {
    using namespace Quillby::Sketchory;
    ServiceManager* services = ServiceManager::instance();
    SelectedCharacter* holder = services ? services->selectedCharacter.Get() : nullptr;
    if (!holder || audio) return;
    // The holder's music has a source of its own; a tile voice must not replace the song.
    for (engine::AudioSource* s : holder->GetObject().GetComponents<engine::AudioSource>())
        if (s != holder->BgAudioSource) return void(audio = s);
    audio = holder->GetObject().AddComponent<engine::AudioSource>();
}

namespace {
// The tile's x in world units from the screen's middle. Under a screen canvas world space
// is pixels, so a tile there is measured in canvas units from the screen centre, 100 to
// the world unit (the sprites' pixels per unit).
float CentreOffset(const engine::Component& c) {
    engine::RectTransform* rect = c.GetObject().GetComponent<engine::RectTransform>();
    engine::Canvas* canvas = rect ? engine::RootCanvasOf(c.GetObject()) : nullptr;
    if (!canvas) return c.GetTransform().Position().x;
    const float unit = canvas->ScaleFactor() * canvas->ReferencePixelsPerUnit();
    return unit > 0 ? (rect->WorldCenter().x - engine::Screen::Width() * 0.5f) / unit : 0.0f;
}
}  // namespace

void btnscrollAudio::Update() {
    const float x = CentreOffset(*this);
    if (x > -0.5f && x < 0.5f && canPlayAudio) {
        if (audio && audioClip) {
            audio->SetClip(audioClip);
            audio->Play();
        }
        canPlayAudio = false;
    }
    if (x > 2.0f || x < -2.0f) canPlayAudio = true;
}
