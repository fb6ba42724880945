// DaublyManager, touch: the frame loop (interface fade, touch, upload, camera glide and
// zoom, idle timers, automatic advance, canvas switch) and the touch handler that turns
// the one followed pointer into stamps, lines, fills and stickers.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/painting/DaublyManager.h"
#include "game/painting/GameText.h"
#include "game/settings/Settings.h"
#include "game/skin/changeSpineTextures.h"

namespace Quillby::Sketchory {

namespace {
float RoundTwoDecimals(float value) { return float(std::nearbyint(double(value) * 100.0) / 100.0); }
float SquaredDistance(glm::vec3 a, glm::vec3 b) { return glm::dot(a - b, a - b); }
bool IsBucket(DrawMode m) { return m == DrawMode::FloodFill || m == DrawMode::FloodFillPattern; }
}  // namespace

bool DaublyManager::CameraAtTarget() const {
    return CurrentCam && SquaredDistance(CurrentCam->GetTransform().Position(), targetCamPosition) < 1e-10f;
}

std::optional<engine::RaycastHit> DaublyManager::CastTouchRay() const {
    if (!CurrentCam) return std::nullopt;
    engine::Ray ray = CurrentCam->ScreenPointToRay(GetEngine().GetInput().PointerPosition());
    return engine::Physics::Raycast(ray, 1e30f, PaintingLayer);
}

void DaublyManager::Update() {
    // A touch that starts on an interface element (a palette or sequence button) belongs
    // to it: it neither paints nor fades the interface until it ends.
    const engine::Input& input = GetEngine().GetInput();
    if (input.PointerDown()) touchStartedOnInterface = engine::IsPointerOverInterface();
    // Nor do a parent's touches while the settings, the gate or the privacy notice cover the canvas.
    if (!touchStartedOnInterface && !Quillby::Core::Settings::ParentsPanelOpen()) {
        UIVisibility();
        PaintOnMouseTouch();
    }
    if (!Quillby::Core::Settings::ParentsPanelOpen()) HandleHistoryKeys();
    if (input.PointerUp()) touchStartedOnInterface = false;

    const engine::FrameTime& time = GetEngine().Time();
    const float now = float(time.time);
    if (textureNeedsUpdate && (realTimeTexUpdate || now > nextTextureUpdate)) {
        nextTextureUpdate = now + textureUpdateSpeed;
        UpdateTexture();
    }

    if (CurrentCam) {
        engine::Transform& cam = CurrentCam->GetTransform();
        const glm::vec3 at = cam.Position();
        if (SquaredDistance(at, targetCamPosition) >= 1e-10f) {
            const glm::vec3 d = targetCamPosition - at;
            const float d2 = glm::dot(d, d);
            glm::vec2 next{targetCamPosition.x, targetCamPosition.y};
            if (d2 != 0.0f && d2 > 0.0025f) {
                const glm::vec3 step = glm::vec3(at) + d / std::sqrt(d2) * 0.05f;
                next = {step.x, step.y};
            }
            cam.SetPosition({next.x, next.y, at.z});
            if (RefCam) RefCam->GetTransform().SetPosition({next.x, next.y, at.z});
        }
    }

    const float dt = time.deltaTime;
    timeWithoutTouch += dt;
    RealtimeWithoutTouch += dt;

    if (LoadNextImage) {
        nextPicRemainingTime += dt;
        if (nextPicRemainingTime > 1.5f) {
            if (!isBackButtonUsed) {
                LoadNextImage = false;
                NextImage();
            } else if (timeWithoutTouch > 4.0f) {
                timeWithoutTouch = 0;
                if (handIndicatorOnNext)
                    if (auto* a = handIndicatorOnNext->GetComponent<engine::Animator>()) a->Play("HandNextAnimation");
            }
        }
    } else {
        nextPicRemainingTime = 0;
    }

    if (CurrentCam) {
        // Sizes stay on the 0.01 grid, so a target on it is reached exactly.
        float size = RoundTwoDecimals(CurrentCam->orthographicSize);
        if (size > targetCamSize) size -= 0.02f;
        else if (size < targetCamSize) size += 0.02f;
        CurrentCam->orthographicSize = size;
    }

    if (SetNextCanvas && CameraAtTarget() && CurrentCam->orthographicSize == targetCamSize) {
        const bool animating =
            skeletonAnimation && character.Get() && skeletonAnimation->GetState() && skeletonAnimation->GetState()->GetCurrent(0);
        if (!animating) {
            if (isGoingBack) {
                if (changeSpineTextures* rig = changeSpineTex.Get()) rig->Apply(ShapeIndex, true);
                isGoingBack = false;
            }
            SetNextCanvas = false;
            if (ShapeIndex >= 0 && ShapeIndex < int(images.size())) SetCanvasImage(images[size_t(ShapeIndex)]);
            if (engine::Material* m = CanvasMaterial()) {
                glm::vec4 c = m->Color();
                m->SetColor({c.r, c.g, c.b, 1.0f});
            }
        }
    }
}

void DaublyManager::PaintOnMouseTouch() {
    const engine::Input& input = GetEngine().GetInput();
    // Between two body parts the canvas is faded out or being rebuilt: a touch there would
    // paint, unseen, on the part already left.
    if (isGoingForward || isGoingBack) {
        if (audio) audio->Stop();
        return;
    }
    if (input.PointerDown()) {
        nextPicRemainingTime = 0;
        if (useLockArea) {
            hit = CastTouchRay();
            if (!hit) return;
            CreateAreaLockMask(int(hit->textureCoord.x * float(texWidth)), int(hit->textureCoord.y * float(texHeight)));
        }
        if (drawMode == DrawMode::Sticker) {
            engine::Log::Info("Texture_Width" + std::to_string(texWidth) + "Texture_Height" + std::to_string(texHeight));
            hit = CastTouchRay();
            if (!hit) return;
            const glm::vec2 uv = hit->textureCoord;
            if (CurrentSticker >= 0 && CurrentSticker < int(Stickers.size()))
                MergeTextures(Stickers[size_t(CurrentSticker)], int(uv.x * float(texWidth)), int(uv.y * float(texHeight)));
            engine::Log::Info("X" + FloatString(uv.x) + "Y" + FloatString(uv.y));
        }
    }

    if (input.PointerHeld()) {
        hit = CastTouchRay();
        if (!hit) {
            IsHitMissingPaintingLayer = true;
            if (audio) audio->Stop();
            return;
        }
        if (audio && !audio->IsPlaying()) audio->Play();
        if (LoadNextImage) touchHeldAdvance = true;
        LoadNextImage = false;
        timeWithoutTouch = 0;
        RealtimeWithoutTouch = 0;
        const glm::vec2 uv = hit->textureCoord;
        if (glm::dot(uv - PrevHitPosition, uv - PrevHitPosition) < 1e-10f) return;  // a still finger paints no more
        IsAbleToSaveGame = true;
        PrevHitPosition = uv;
        pixelUVOld = pixelUV;
        pixelUV = {uv.x * float(texWidth), uv.y * float(texHeight)};
        if (MultiColor) LoopColor();
        if (IsHitMissingPaintingLayer) {
            // Back on the canvas after leaving it: start a new line instead of joining the gap.
            pixelUVOld = pixelUV;
            IsHitMissingPaintingLayer = false;
        }
        const int x = int(pixelUV.x), y = int(pixelUV.y);
        switch (drawMode) {
            case DrawMode::Default: DrawCircle(x, y); break;
            case DrawMode::CustomBrush: DrawCustomBrush(x, y); break;
            case DrawMode::FloodFill:
                if (input.PointerDown()) CallFloodFill(x, y, uv.x, uv.y);
                break;
            case DrawMode::Pattern: DrawPatternCircle(x, y); break;
            case DrawMode::ShapeLines: break;
            case DrawMode::Eraser: EraseWithImage(x, y); break;
            case DrawMode::FloodFillPattern:
                if (input.PointerDown()) FloodFillPattern(x, y, uv.x, uv.y);
                break;
            case DrawMode::Sticker: break;
            default: engine::Log::Error("Unknown drawMode"); break;
        }
        if (!IsBucket(drawMode)) textureNeedsUpdate = true;
    }

    if (input.PointerDown()) pixelUVOld = pixelUV;

    if (textureNeedsUpdate) {
        switch (drawMode) {
            case DrawMode::Default: DrawLine(pixelUVOld, pixelUV); break;
            case DrawMode::CustomBrush: DrawLineWithBrush(pixelUVOld, pixelUV); break;
            case DrawMode::Pattern: DrawLineWithPattern(pixelUVOld, pixelUV); break;
            case DrawMode::Eraser: EraseWithImageLine(pixelUVOld, pixelUV); break;
            default: break;
        }
        pixelUVOld = pixelUV;
        if (!IsBucket(drawMode)) textureNeedsUpdate = true;
    }

    if (input.PointerUp()) {
        if (audio) audio->Stop();
        if (getAreaSize && useLockArea && useMaskLayerOnly && drawMode != DrawMode::FloodFill)
            LockAreaFillWithThresholdMaskOnlyGetArea(initialX, initialY, true);
        bool evaluated = false;
        if (CurrentCam && CurrentCam->orthographicSize == targetCamSize && CameraAtTarget() && IsAbleToSaveGame &&
            !IsBucket(drawMode)) {
            StartRoutine(TakeScreenShot());
            evaluated = true;
        }
        // A touch that painted nothing (a tap beside the body part, a bucket refused) makes no
        // save, and only a save's evaluation sets the advance again: without this a finished
        // part could never move on once none of it was left to paint. Nothing was painted, so
        // the part is still done; the wait starts over.
        if (touchHeldAdvance && !evaluated && !fillAnimate) LoadNextImage = true;
        touchHeldAdvance = false;
    }
}

}  // namespace Quillby::Sketchory
