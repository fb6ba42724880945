/*
 * Does all its work once in Start: it fills a target by a scaled copy, duplicates the pixels into
 * a second texture and wraps that in a sprite. Without a source texture, only the blank target is
 * made.
 */
#include "game/ui/TempReadyPixel.h"

#include "engine/core/Engine.h"
#include "engine/gfx/ScaledCopy.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace daubly {

void TempReadyPixel::Start() {
    renderTexture = engine::Texture::Create(1280, 720);
    renderTexture->SetWrapMode(engine::TextureWrapMode::Repeat);
    renderTexture->filterMode = engine::FilterMode::Bilinear;
    if (!texture) return;
    engine::Blit(*texture, *renderTexture, engine::FilterMode::Bilinear, engine::TextureWrapMode::Repeat);
    // Taking the size from the target makes the pixel array fit exactly: 1280 x 720 = 921600
    // entries. The sprite below covers that whole area.
    readBack = engine::Texture::Create(renderTexture->Width(), renderTexture->Height());
    readBack->SetPixels32(renderTexture->GetPixels32());
    readBack->Apply();

    engine::Object* shown = GetEngine().CreateObject("TempReadyPixelSource");
    auto* raw = shown->AddComponent<engine::RawImage>();
    raw->texture = texture;
    raw->uvRect = {0, 0, 2, 2};
    if (ShowImage)
        ShowImage->sprite = engine::Sprite::Create(readBack, {0, 0, float(readBack->Width()), float(readBack->Height())},
                                                   {0, 0}, 100.0f);
}

}  // namespace daubly
