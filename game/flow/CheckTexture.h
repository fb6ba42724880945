// CheckTexture: a tile thumbnail (a raw image) that is transparent while it has no
// picture and opaque with one; every check also closes a loading panel left open by a
// scene switch. Re-checked by its broadcast after each visit to the animation scene.
#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/RawImage.h"

namespace Quillby::Sketchory {

class CheckTexture : public engine::ComponentOf<CheckTexture> {
public:
    static inline engine::Broadcast myDelegate;  // every enabled CheckTexture's CheckMyTexture
    engine::Ref<engine::RawImage> rawImage;
    uint8_t fullAlpha = 255;
    uint8_t zeroAlpha = 0;

    void CheckMyTexture();
    // Closes the loading panel once any panel has been opened since start-up.
    void UpdateTheLoadingPanel();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void Tint(uint8_t alpha);
    engine::ListenerId listener = 0;
};

}  // namespace Quillby::Sketchory
