// DaublyManager, canvas: a body-part image becoming the canvas (buffers, drawing texture,
// quad, camera framing, fill overlay), the mask and clearing images, clearing and
// uploading, and the interface fade while a finger paints.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gfx/PolygonOutline.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/geometry/MeshUtil.h"
#include "game/painting/DaublyManager.h"
#include "game/skin/changeSpineTextures.h"
#include "game/ui/PlayAudio.h"
#include "tween/Tweening.h"

namespace Quillby::Sketchory {

namespace {
// The side the roller's pattern is scaled to for a canvas whose longer side is `side`; the
// canvas set-up and its preparation ahead must agree on it.
int RollerPatternSide(int side) { return int(float(side) / 2.5f); }

// Halves go to the even neighbour under the default rounding mode, so 2.25 becomes 22.5, then 22,
// and gives 2.2, while 2.75 gives 2.8. The arithmetic is done in double so that the scaling by ten
// adds no float error of its own.
float RoundOneDecimal(float value) { return float(std::nearbyint(double(value) * 10.0) / 10.0); }

// The interface canvases on referenceArea's object and its ancestors, nearest first.
std::vector<engine::Canvas*> CanvasesAbove(const engine::RectTransform& area) {
    // The walk starts at the area's own object and climbs through the parents. UIVisibility relies
    // on this order when it takes the front entry as the canvas to fade.
    std::vector<engine::Canvas*> out;
    for (const engine::Object* o = &area.GetObject(); o; o = o->Parent())
        for (engine::Canvas* c : o->GetComponents<engine::Canvas>()) out.push_back(c);
    return out;
}

// A count of exactly one is silent. Both other cases are logged and the caller carries on.
void ReportCanvases(size_t count) {
    if (count == 0) engine::Log::Error("Canvas not found from ReferenceArea parent");
    else if (count > 1) engine::Log::Error("More than 1 Canvas was found from ReferenceArea parent, can cause problems");
}

// Negative sizes become zero, because the sizes computed from the screen and canvasSizeAdjust are
// not clamped before they get here.
DaublyManager::TexturePtr NewCanvasTexture(int w, int h) {
    auto t = engine::Texture::Create(std::max(w, 0), std::max(h, 0));
    return t;
}
}  // namespace

// The new image has to be on the material first: InitializeAllThings reads it back from there,
// takes the canvas size and clearing layers from it, then puts the drawing texture in its place.
void DaublyManager::SetCanvasImage(TexturePtr newTexture) {
    if (engine::Material* m = CanvasMaterial()) m->SetTexture(targetTexture, std::move(newTexture));
    InitializeAllThings();
}

// Rebuilds the whole canvas for the current ShapeIndex. The order matters: the size is settled
// first, then the buffers and drawing texture, then the patterns, and after that the pixels are
// filled, loaded and uploaded.
void DaublyManager::InitializeAllThings() {
    {
        engine::Material* m = CanvasMaterial();
        // This must run while the material still holds the source image, since the preparation is
        // matched against that very texture. The pointer refers to results owned by
        // preparation.job, so the job has to stay alive until the end of this method.
        prepared = TakePreparedCanvas(m ? m->GetTexture(targetTexture) : nullptr);
        preparedParts = {};
    }
    // For a brushSize of 10 these three become 20, 100 and 400: the width, the squared radius and
    // the squared width.
    brushSizeX1 = brushSize * 2;
    brushSizeXbrushSize = brushSize * brushSize;
    brushSizeX4 = brushSizeX1 * brushSizeX1;

    // Grows from one body part to the next when non-zero, as it always has.
    canvasSizeAdjust *= scaleAdjust * float(engine::Screen::Height()) / BASE_HEIGHT;

    if (createCanvasMesh) {
        CreateFullScreenQuad();
    } else {
        if (!GetObject().GetComponent<engine::MeshCollider>())
            engine::Log::Error("MeshCollider is missing, won't be able to raycast to canvas object");
        auto* filter = GetObject().GetComponent<engine::MeshFilter>();
        if (!filter || !filter->mesh)
            engine::Log::Warning("Mesh or MeshFilter is missing, won't be able to see the canvas object");
    }

    // The size picked by these three branches is provisional. If the material carries an image,
    // that image's own size replaces it further down, before any buffer is allocated.
    if (useMaskImage) {
        SetMaskImage(maskTex);
    } else if (overrideResolution) {
        if (overrideWidth < 0 || overrideWidth > 4096 || overrideHeight < 0 || overrideHeight > 4096)
            engine::Log::Error("overrideWidth or overrideWidth is invalid - clamping to 4 or 4096");
        texWidth = std::clamp(overrideWidth, 4, 4096);
        texHeight = std::clamp(overrideHeight, 4, 4096);
    } else {
        texWidth = int(resolutionScaler * float(engine::Screen::Width()) + canvasSizeAdjust.x);
        texHeight = int(resolutionScaler * float(engine::Screen::Height()) + canvasSizeAdjust.y);
    }

    engine::Material* material = CanvasMaterial();
    TexturePtr image = material ? material->GetTexture(targetTexture) : nullptr;
    // The flag stays set once an image has been seen, so a later call without an image also comes
    // through here, keeping the size chosen above.
    if (image || usingClearingImage) {
        usingClearingImage = true;
        if (image) {
            texWidth = image->Width();
            texHeight = image->Height();
        }
        // Four bytes per pixel, RGBA, in rows of texWidth: a 1000 by 800 canvas takes 3,200,000
        // bytes.
        pixels.assign(size_t(texWidth) * size_t(texHeight) * 4, 0);
        drawingTexture = NewCanvasTexture(texWidth, texHeight);  // the previous one goes at once
        // ReadClearingImage fetches the source image from the material again, so it must come
        // before the next line swaps in the drawing texture. The other way round it would copy the
        // blank drawing texture onto itself and the picture would be lost.
        ReadClearingImage();
        if (material) material->SetTexture(targetTexture, drawingTexture);
    } else {
        drawingTexture = NewCanvasTexture(texWidth, texHeight);
        if (material) material->SetTexture(targetTexture, drawingTexture);
        pixels.assign(size_t(texWidth) * size_t(texHeight) * 4, 0);
    }

    if (useLockArea) lockMaskPixels.assign(size_t(texWidth) * size_t(texHeight) * 4, 0);

    if (!customPatterns.empty()) {
        const TexturePtr& part = ShapeIndex >= 0 && ShapeIndex < int(images.size()) ? images[size_t(ShapeIndex)] : nullptr;
        const int side = part ? std::max(part->Width(), part->Height()) : std::max(texWidth, texHeight);
        // The fraction is cut off: a longer side of 1000 gives 400, and 1024 gives 409.
        const int t = RollerPatternSide(side);
        const CanvasPreparation::Inputs* in = prepared ? &preparation.job->In() : nullptr;
        if (selectedPattern >= 0 && selectedPattern < int(customPatterns.size())) {
            const TexturePtr& pattern = customPatterns[size_t(selectedPattern)];
            CanvasPreparation::Pattern* roller = prepared ? &prepared->roller : nullptr;
            // The prepared roller is used when everything it was built from still holds: the side,
            // the pattern's index and identity, its update count, and the canvas size. The update
            // count catches a texture whose content changed while the pointer stayed the same. If
            // one check fails, the pattern is scaled here instead.
            if (roller && roller->side == t && in->patternIndex == selectedPattern && in->pattern == pattern &&
                pattern->UpdateCount() == in->patternVersion && in->width == texWidth && in->height == texHeight) {
                preparedParts.roller = true;
                currentPattern = PatternTexture(std::move(roller->scaled), t);
                customPatternWidth = customPatternHeight = t;
                temparrayforPattern = std::move(roller->tiled);
            } else {
                Resize(pattern, t, t);
            }
        }
        // The bucket's pattern spans the longer side of the whole canvas, unlike the roller's
        // smaller tile. This block runs after the roller's, so on the prepared path currentPattern
        // and its width and height end up describing the bucket's pattern, while
        // temparrayforPattern keeps the roller's pixels.
        const int s = std::max(texWidth, texHeight);
        if (RainbowPattern) {
            CanvasPreparation::Pattern* bucket = prepared ? &prepared->bucket : nullptr;
            if (bucket && bucket->side == s && in->rainbow == RainbowPattern && RainbowPattern->UpdateCount() == in->rainbowVersion) {
                preparedParts.bucket = true;
                // The texture is given a copy because the same bytes are moved into
                // floodFillPatternPixels two lines below. Moving them here would leave the flood
                // fill with nothing.
                currentPattern = PatternTexture(Bytes(bucket->scaled), s);
                customPatternWidth = customPatternHeight = s;
                floodFillPatternPixels = std::move(bucket->scaled);
            } else {
                LoadFloodFillPattern(RainbowPattern, s, s);
            }
        }
    }

    drawingTexture->filterMode = filterMode;
    drawingTexture->SetWrapMode(engine::TextureWrapMode::Clamp);
    ChangeBrushSize();
    if (useCustomBrushes && drawMode == DrawMode::CustomBrush) ReadCurrentCustomBrush();

    dirtyTiles.Resize(texWidth, texHeight);  // new buffers: all of them counts as written
    // The pixels first get the clearing layers or the clear colour, then LoadGame runs on that
    // base, and UpdateTexture uploads the outcome. Clearing after LoadGame would overwrite what it
    // put in the pixels.
    ClearImage(false);
    LoadGame();
    UpdateTexture();
    ResetHistory();

    changeSpineTextures* rig = changeSpineTex.Get();
    // The first part, index 0, starts without a voice. Later parts play the clip of their slot if
    // it has one, otherwise a random one, except that an index equal to the number of images stays
    // silent.
    if (ShapeIndex != 0 && rig) {
        PlayAudio* voice = PlayAudio::OfMainCamera();
        const SlotBodyPart* part =
            ShapeIndex < int(rig->slotBodyParts.size()) ? &rig->slotBodyParts[size_t(ShapeIndex)] : nullptr;
        if (part && part->audio) {
            if (voice) voice->PlayCharAudio(part->audio);
        } else if (ShapeIndex != int(images.size())) {
            if (voice) voice->playRandomAppreciationAudio();
        }
    }

    tex = NewCanvasTexture(texWidth, texHeight);
    // The pointer is cleared before the job is destroyed because it points into the job's own
    // results. Whatever prepared data was not taken above is released here.
    prepared = nullptr;
    preparation.job.reset();
}

// Gathers what the current ShapeIndex will need, so that InitializeAllThings can pick up finished
// results. The inputs are copies, with the source textures and their update counts kept beside
// them to detect later changes.
void DaublyManager::PrepareCanvasAhead() {
    preparation.job.reset();  // one asked for before and not built is not wanted any more
    if (!prepareCanvasAhead || ShapeIndex < 0 || ShapeIndex >= int(images.size())) return;
    const TexturePtr& image = images[size_t(ShapeIndex)];
    // The format and size checks guarantee four bytes per pixel and at least one pixel in the
    // bytes copied below. An image that fails them gets no job and is read in the ordinary way
    // during set-up.
    if (!image || image->Format() != engine::TextureFormat::RGBA32 || image->Width() == 0 || image->Height() == 0) return;
    CanvasPreparation::Inputs in;
    in.image = image;
    in.imageVersion = image->UpdateCount();
    in.width = image->Width();
    in.height = image->Height();
    const auto raw = image->GetRawTextureData();
    // The bytes are copied out of the texture, so the job's pixels do not change if the texture is
    // written to later.
    in.imagePixels.assign(raw.begin(), raw.end());
    if (auto* outline = objToFollow ? objToFollow->GetComponent<engine::PolygonOutline>() : nullptr) {
        in.traceOutline = true;
        in.outlineOptions = outline->options;
    }
    CanvasPreparation::Pattern roller, bucket;
    const auto usable = [](const TexturePtr& t) { return t && t->Width() > 0 && t->Height() > 0; };
    if (!customPatterns.empty()) {
        // The sides InitializeAllThings gives the roller's and the bucket's patterns.
        const int side = std::max(in.width, in.height);
        // The side must come out the same as in InitializeAllThings, or the prepared roller is
        // rejected there and the work is wasted. A longer side of 2 gives 0.8, cut to 0, which the
        // check on t below turns away.
        const int t = RollerPatternSide(side);
        if (selectedPattern >= 0 && selectedPattern < int(customPatterns.size()) &&
            usable(customPatterns[size_t(selectedPattern)]) && t > 0) {
            in.pattern = customPatterns[size_t(selectedPattern)];
            in.patternVersion = in.pattern->UpdateCount();
            in.patternIndex = selectedPattern;
            roller.side = t;
            // The job gets a clone to scale, while in.pattern keeps the original, whose identity
            // and update count are compared at hand-over.
            roller.source = in.pattern->Clone();
        }
        if (usable(RainbowPattern)) {
            in.rainbow = RainbowPattern;
            in.rainbowVersion = RainbowPattern->UpdateCount();
            bucket.side = side;
            bucket.source = RainbowPattern->Clone();
        }
    }
    preparation.job = std::make_unique<CanvasPreparation>(std::move(in), std::move(roller), std::move(bucket));
}

// Returns the prepared results if they belong to this exact image, or null. A job that does not
// fit is dropped at once. The returned pointer is valid for as long as preparation.job exists.
CanvasPreparation::Results* DaublyManager::TakePreparedCanvas(const TexturePtr& image) {
    if (!preparation.job) return nullptr;
    const CanvasPreparation::Inputs& in = preparation.job->In();
    // The image must be the same texture object, not updated since, of the same size, and still
    // the one that ShapeIndex selects. The range check comes before the lookup in images.
    const bool fits = image && in.image == image && image->UpdateCount() == in.imageVersion &&
                      image->Width() == in.width && image->Height() == in.height && ShapeIndex >= 0 &&
                      ShapeIndex < int(images.size()) && images[size_t(ShapeIndex)] == image;
    if (!fits) {
        preparation.job.reset();
        return nullptr;
    }
    return &preparation.job->Take();
}

// Builds the quad in world space from screen corners, then moves the object so the quad's centre
// sits on the current slot's attachment, and frames the cameras on it. Without RefCam it stops
// with an empty mesh, and neither the collider, the cameras nor the overlay is touched.
void DaublyManager::CreateFullScreenQuad() {
    auto* filter = GetObject().GetComponent<engine::MeshFilter>();
    if (!filter) filter = GetObject().AddComponent<engine::MeshFilter>();
    if (!filter->mesh) filter->mesh = std::make_shared<engine::Mesh>();
    engine::Mesh& mesh = *filter->mesh;
    mesh.Clear();
    if (!RefCam) return;  // reported by the start-up check

    std::array<glm::vec2, 4> q;
    if (referenceArea) {
        ReportCanvases(CanvasesAbove(*referenceArea).size());
        // The offsets are in units of a layout 1008 high. On a screen 2016 pixels high k is 2, so
        // an offset of 100 becomes pixel 200.
        const float k = float(engine::Screen::Height()) / 1008.0f;
        const glm::vec2 lo = referenceArea->OffsetMin(), hi = referenceArea->OffsetMax();
        // The corners run bottom left, top left, top right, bottom right. The texture coordinates
        // and triangle indices below depend on this order.
        q = {glm::vec2{lo.x * k, lo.y * k}, {lo.x * k, hi.y * k}, {hi.x * k, hi.y * k}, {hi.x * k, lo.y * k}};
    } else {
        const glm::vec2 adj = canvasSizeAdjust, size = RefCam->PixelSize();
        q = {glm::vec2{0, adj.y}, {0, adj.y + size.y}, {adj.x + size.x, adj.y + size.y}, {adj.x + size.x, adj.y}};
    }
    // For an unrotated camera at z -10 the depth is 10.01, which puts the quad at world z 0.01
    // whatever the camera's own z is.
    const float depth = 0.01f - RefCam->GetTransform().Position().z;
    for (glm::vec2 c : q) mesh.vertices.push_back(RefCam->ScreenToWorldPoint({c.x, c.y, depth}));
    mesh.uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    mesh.RecalculateNormals();
    mesh.RecalculateBounds();
    mesh.tangents.assign(4, glm::vec4(1, 0, 0, -1));
    // The collider takes the new mesh. Reusing it rather than replacing it gives the same
    // ray hits and leaves no destroyed component waiting for the end of the frame.
    auto* collider = GetObject().GetComponent<engine::MeshCollider>();
    if (!collider) collider = GetObject().AddComponent<engine::MeshCollider>();
    collider->sharedMesh = filter->mesh;

    engine::Transform& tr = GetTransform();
    const glm::vec3 c = mesh.bounds.center;
    const float ex = mesh.bounds.extents.x, ey = mesh.bounds.extents.y;
    const glm::vec3 p = tr.Position();
    const glm::vec3 w = tr.TransformPoint(c);
    // Without a rig, currentAttachmentPos keeps its earlier value and the framing uses that.
    if (changeSpineTextures* rig = changeSpineTex.Get()) currentAttachmentPos = rig->GetAttachmentOfSlot(ShapeIndex);
    const glm::vec3 att = currentAttachmentPos;

    // Extents are half sizes, so this is half the quad's longer side plus a margin, wider on
    // tablets. With extents 2 and 3.14 on a phone it is 3.64, rounded to 3.6.
    const float size = RoundOneDecimal(std::max(ex, ey) + (isTablet ? 1.0f : 0.5f));
    // The camera aims to the right of the attachment, which leaves the part left of the middle of
    // the view.
    targetCamPosition = {att.x + (isTablet ? 1.3f : 1.0f), att.y, -10};
    // The first part is framed at once. Later parts glide there in half a second, hidden until the
    // move ends.
    if (ShapeIndex < 1) {
        if (!isBackButtonUsed && myRenderer) myRenderer->rendererEnabled = false;
        targetCamSize = size;
        if (CurrentCam) {
            CurrentCam->orthographicSize = size;
            CurrentCam->GetTransform().SetPosition(targetCamPosition);
        }
        RefCam->GetTransform().SetPosition(targetCamPosition);
        // Adding the attachment minus the quad's present centre shifts that centre onto the
        // attachment: with p.x 0, w.x 3 and att.x 5 the object moves to 2 and the centre from 3 to
        // 5. In z the centre lands at 1.0, or at -0.2 in the other branch.
        tr.SetPosition({p.x - w.x + att.x, p.y - w.y + att.y, p.z - w.z + 1.0f});
        isGoingBack = isGoingForward = false;
    } else {
        if (myRenderer) myRenderer->rendererEnabled = false;
        if (engine::Material* m = CanvasMaterial()) m->SetColor({1, 1, 1, 0});
        tr.SetPosition({p.x - w.x + att.x, p.y - w.y + att.y, p.z - w.z - 0.2f});
        // Keeps the view from closing in too far on a small part: a size of 1.4 becomes 2.0. The
        // first part has no such lower limit.
        targetCamSize = std::max(size, 2.0f);
        if (CurrentCam) {
            engine::Camera* cam = CurrentCam;
            tween::To([cam] { return cam->orthographicSize; }, [cam](float s) { cam->orthographicSize = s; },
                      targetCamSize, 0.5f)
                .SetTarget(*cam);
            // The fade-in waits for the camera to arrive. The life token is captured by value
            // because the tween can outlast this object, and it is tested before the object is
            // used.
            tween::Move(cam->GetTransform(), targetCamPosition, 0.5f).OnComplete([this, life = Life()] {
                if (*life) StartRoutine(fadeInCurrentSprite());
            });
        }
        // RefCam follows the same path, as it is the camera that turns screen positions into world
        // points for the quad.
        tween::Move(RefCam->GetTransform(), targetCamPosition, 0.5f);
    }

    CalculatePathOfShape();

    // The extents are doubled back to full width and height, so the fill overlay covers the same
    // area as the quad.
    floodFillMesh = MeshUtil::createPlaneMesh(2 * ex, 2 * ey);
    if (MatObj) {
        auto* overlay = MatObj->GetComponent<engine::MeshFilter>();
        if (!overlay) overlay = MatObj->AddComponent<engine::MeshFilter>();
        overlay->mesh = floodFillMesh;
        // With the camera at z -10, -0.3 is nearer to it than the quad's centre at 1.0 or -0.2, so
        // the overlay lies in front of the canvas.
        MatObj->GetTransform().SetPosition({att.x, att.y, -0.3f});
    }
}

void DaublyManager::SetMaskImage(TexturePtr newTexture) {
    engine::Material* material = CanvasMaterial();
    const std::string name = material ? material->name : std::string();
    // These are prefix tests, so a material named with something after CanvasDefault is refused
    // too. Refusal switches off both mask options and drops the mask. Without a material the name
    // is empty and the mask is accepted.
    if (name.rfind("CanvasWithAlpha", 0) == 0 || name.rfind("CanvasDefault", 0) == 0) {
        engine::Log::Warning(
            "CanvasWithAlpha and CanvasDefault materials do not support using MaskImage (layer). Disabling 'useMaskImage'");
        engine::Log::Warning(
            "CanvasWithAlpha and CanvasDefault materials do not support using MaskImage (layer). Disabling "
            "'useMaskLayerOnly'");
        useMaskLayerOnly = false;
        useMaskImage = false;
        maskTex = nullptr;
        return;
    }
    maskTex = std::move(newTexture);
    if (!maskTex) return;
    // The canvas takes the mask's size, and it has to be set before ReadMaskImage, which sizes its
    // buffer and loops by texWidth and texHeight.
    texWidth = maskTex->Width();
    texHeight = maskTex->Height();
    if (material) material->SetTexture("_MaskTex", maskTex);
    ReadMaskImage();
    textureNeedsUpdate = true;
}

void DaublyManager::ReadMaskImage() {
    maskPixels.assign(size_t(texWidth) * size_t(texHeight) * 4, 0);
    if (smoothenMaskEdges || !maskTex) return;  // every pixel (0, 0, 0, 0)
    for (int y = 0; y < texHeight; ++y)
        for (int x = 0; x < texWidth; ++x) {
            // Colour channels are floats, and the conversion cuts off the fraction: 0.5 times 255
            // is 127.5 and is stored as 127.
            const engine::Color c = maskTex->GetPixel(x, y);
            // Rows are stored one after another: with a width of 100, pixel (3, 2) is number 203
            // and starts at byte 812.
            uint8_t* d = maskPixels.data() + (size_t(y) * size_t(texWidth) + size_t(x)) * 4;
            d[0] = uint8_t(c.r * 255.0f), d[1] = uint8_t(c.g * 255.0f), d[2] = uint8_t(c.b * 255.0f),
            d[3] = uint8_t(c.a * 255.0f);
        }
}

// Fills the drawing texture from the material's image and derives from it the clearing layer, the
// two save layers and the pixel totals. The layers come from the preparation when it matches,
// otherwise from the drawing texture's bytes.
void DaublyManager::ReadClearingImage() {
    const size_t bytes = size_t(texWidth) * size_t(texHeight) * 4;
    ++initialLayerGeneration;
    dirtyTiles.MarkAll();

    engine::Material* material = CanvasMaterial();
    TexturePtr image = material ? material->GetTexture(targetTexture) : nullptr;
    if (image && drawingTexture) {
        drawingTexture->CopyRect(*image, 0, 0, image->Width(), image->Height(), 0, 0);
        drawingTexture->Apply();
    }
    // The drawing texture now holds the image: a preparation made from the same image
    // (of the canvas's size) read the same bytes.
    ClearingLayers read;
    // The byte counts are compared as well as the image, so prepared layers are taken up when they
    // are exactly as long as the buffers they replace.
    const bool ahead = prepared && image && preparation.job->In().image == image &&
                       size_t(preparation.job->In().width) * size_t(preparation.job->In().height) * 4 == bytes &&
                       drawingTexture && drawingTexture->GetRawTextureData().size() == bytes;
    if (ahead) {
        preparedParts.clearing = true;
        read = std::move(prepared->clearing);
    } else {
        read.clear = std::move(clearPixels);  // their memory is reused
        read.toSave = std::move(toSavePixels);
        read.toSaveClear = std::move(toSaveClearPixels);
        // Stays empty when there is no drawing texture, and ReadClearingLayers then gets an empty
        // source along with the full byte count.
        std::span<const uint8_t> source;
        if (drawingTexture) source = drawingTexture->GetRawTextureData();
        ReadClearingLayers(source, bytes, read);
    }
    // Both paths end here, so the members are replaced together and the layers and totals come
    // from the same reading.
    clearPixels = std::move(read.clear);
    toSavePixels = std::move(read.toSave);
    toSaveClearPixels = std::move(read.toSaveClear);
    totalBlackPixels = read.black;
    totalWhitePixels = read.white;
    totalcolorPixels = read.colour;
    totalLightBluePixels = read.lightBlue;
    if (BlackPixelsText) BlackPixelsText->text = "Black Area 100 %";
    if (totalPixelsText) totalPixelsText->text = "Total Area 100 %";
}

void DaublyManager::ClearImage(bool) {
    if (usingClearingImage) {
        ClearImageWithImage();
        return;
    }
    const uint8_t c[4] = {clearColor.r, clearColor.g, clearColor.b, clearColor.a};
    for (size_t i = 0; i + 4 <= pixels.size(); i += 4) std::memcpy(pixels.data() + i, c, 4);
    dirtyTiles.MarkAll();
    UpdateTexture();
}

// Restores the drawing and its save layer together by copying, so the clearing layers remain
// intact for the next clear. The upload uses clearPixels directly, which equals pixels at this
// point.
void DaublyManager::ClearImageWithImage() {
    pixels = clearPixels;
    toSavePixels = toSaveClearPixels;
    dirtyTiles.MarkAll();
    if (drawingTexture && drawingTexture->LoadRawTextureData(clearPixels)) drawingTexture->Apply();
}

// Uploads the whole pixel buffer and withdraws the pending request. Apply is skipped when the
// texture does not accept the bytes.
void DaublyManager::UpdateTexture() {
    textureNeedsUpdate = false;
    if (drawingTexture && drawingTexture->LoadRawTextureData(pixels)) drawingTexture->Apply();
}

void DaublyManager::UIVisibility() {
    if (!canvasGroup && referenceArea && !canvasGroupSearched) {
        // Looked up once: a scene without a canvas above the area reports it once, not every frame.
        canvasGroupSearched = true;
        auto canvases = CanvasesAbove(*referenceArea);
        ReportCanvases(canvases.size());
        if (!canvases.empty()) {
            // With several canvases the nearest one above the area is faded, and it is given a
            // CanvasGroup if it has none.
            engine::Object& top = canvases.front()->GetObject();
            canvasGroup = top.GetComponent<engine::CanvasGroup>();
            if (!canvasGroup) canvasGroup = top.AddComponent<engine::CanvasGroup>();
        }
    }
    if (!canvasGroup) return;
    const engine::Input& input = GetEngine().GetInput();
    // The interface fades out when the pointer goes down, leaving the view free for painting, and
    // returns when it is lifted.
    if (input.PointerDown()) StartFadeTween(0.0f);
    if (input.PointerUp()) StartFadeTween(1.0f);
}

void DaublyManager::StartFadeTween(float alpha) {
    engine::CanvasGroup* group = canvasGroup;
    // A running fade is stopped first, or two tweens would write the same alpha. The new one
    // starts from the current value: a finger lifted at alpha 0.4 fades from 0.4 to 1 in half a
    // second, without a jump.
    tween::KillTweensOf(group);
    tween::To([group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha, 0.5f).SetTarget(*group);
}

}  // namespace Quillby::Sketchory
