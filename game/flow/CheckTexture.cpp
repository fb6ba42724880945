// A thumbnail's visibility check.
#include "game/flow/CheckTexture.h"

#include "engine/core/Object.h"
#include "game/flow/ServiceManager.h"

namespace Quillby::Sketchory {

// Keeps a thumbnail's colour in step with whether its raw image has a texture, once on start and
// again at each broadcast heard while enabled. The stored listener id prevents joining twice.
void CheckTexture::OnEnable() {
    if (!listener) listener = myDelegate.Join([this] { CheckMyTexture(); });
}

void CheckTexture::OnDisable() {
    if (listener) myDelegate.Leave(listener);
    listener = 0;
}

void CheckTexture::Start() {
    rawImage.Reset(GetObject().GetComponent<engine::RawImage>());
    Tint(fullAlpha);
    CheckMyTexture();
}

void CheckTexture::Tint(uint8_t alpha) {
    // The 0 to 255 alpha becomes a 0 to 1 colour channel, so 255 gives 1.0 and 0 gives 0.0; the
    // tint itself stays white.
    if (engine::RawImage* image = rawImage.Get()) image->color = {1.0f, 1.0f, 1.0f, float(alpha) / 255.0f};
}

void CheckTexture::CheckMyTexture() {
    UpdateTheLoadingPanel();
    rawImage.Reset(GetObject().GetComponent<engine::RawImage>());
    Tint(fullAlpha);
    if (engine::RawImage* image = rawImage.Get()) Tint(image->texture ? fullAlpha : zeroAlpha);
}

void CheckTexture::UpdateTheLoadingPanel() {
    ServiceManager* services = ServiceManager::instance();
    if (services && services->LoadingPanelWasOpened() && services->settings) services->CloseLoadingPanel();
}

}  // namespace Quillby::Sketchory
