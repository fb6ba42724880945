// TempReadyPixel: a check that a texture survives the off-screen round trip. On its first
// frame the source texture is drawn into a new 1280 x 720 target (repeating, bilinear),
// read back into a texture of that size and shown on `ShowImage`; beside it a new object
// shows the source itself repeated twice each way. The engine has no graphics device:
// a target is a texture and the draw is the scaled copy a target would make.
#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Image.h"

namespace daubly {

class TempReadyPixel : public engine::ComponentOf<TempReadyPixel> {
public:
    std::shared_ptr<engine::Texture> texture;     // the source
    std::shared_ptr<engine::Material> Mref;       // not read
    std::shared_ptr<engine::Texture> RefTexture;  // the target active before
    std::shared_ptr<engine::Texture> renderTexture;  // made on the first frame
    engine::Image* ShowImage = nullptr;
    engine::Object* gb = nullptr;                 // not read

    std::shared_ptr<engine::Texture> readBack;    // what ShowImage shows

protected:
    void Start() override;
};

}  // namespace daubly
