// PaintManager's creation and destruction.
#include "game/painting/PaintManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/services/Advertising.h"

namespace Quillby::Sketchory {

void PaintManager::Awake() {
    if (!DaublyManagerReference) engine::Log::Error("No MobilePaint assigned at " + GetObject().name);
    mobilePaint = DaublyManagerReference;  // also when missing
    Advertising::ShowInterstitial();
}

void PaintManager::OnDestroy() {
    if (mobilePaint == DaublyManagerReference) mobilePaint = nullptr;  // the scene's canvas is gone with it
    Advertising::HideBanner();
}

}  // namespace Quillby::Sketchory
