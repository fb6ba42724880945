// DaublyManager: the painting canvas of the "Daubly Scene". It owns a quad placed in front
// of the body part being coloured, textured with a drawing texture whose content lives in
// CPU-side pixel buffers (RGBA bytes, rows bottom-up, pixel (x, y) at byte
// (y * texWidth + x) * 4) and is uploaded after edits, at most once per frame. One per
// scene; it registers itself in `daublyManager` at creation.
//
// The manual, by topic (each group is implemented in the DaublyManager*.cpp of its name):
//   Canvas     creation, start-up checks, SetCanvasImage / InitializeAllThings, the quad and
//              the camera framing, mask and clearing images, ClearImage, UpdateTexture,
//              the interface fade (UIVisibility)
//   Touch      the frame loop (Update) and PaintOnMouseTouch
//   Strokes    the round stamps, the custom brush, the four lines, the rainbow colour
//   Tools      SetDrawMode, SelectColor, patterns, brush size and rotation, stickers
//   Fill       the paint bucket, the pattern bucket, the region fills and area locks
//   Reveal     the fill animation that shows a bucket fill growing from the tap
//   Save       SaveGame, LoadGame, LoadImageAsCanvas, TakeScreenShot (save and evaluate)
//   History    undo and redo within the current body part (the steps are CanvasHistory's)
//   Outline    CalculatePathOfShape: the closed outline path of the current body part
//   Shapes     the fade-in of a new canvas and the scene-opening effects
//   Sequence   the body parts one after another: the automatic advance, back and next,
//              the transitions with the body part's animation, the finale and home
//
// Scene-assigned fields are set by the scene on an inactive object before it is
// activated: creation (Awake) reads them.
// Leans on the engine (objects, cameras, ray casts, textures, routines), the tweening
// layer, the rig component changeSpineTextures and the chosen-character holder.
#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Animator.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/ParticleBurst.h"
#include "engine/gfx/Physics.h"
#include "engine/gfx/Renderers.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/painting/BrushStamps.h"
#include "game/painting/CanvasHistory.h"
#include "game/painting/CanvasPreparation.h"
#include "game/painting/DirtyTiles.h"
#include "game/painting/DrawMode.h"
#include "skeleton/AnimationState.h"
#include "skeleton/SkeletonAnimation.h"

class PathFollower;

namespace Quillby::Sketchory {

class AnimateToolsBackground;
class DrawingMirror;
class changeSpineTextures;

// Subscribers of the area count (region fills with getAreaSize).
using AreaWasPainted = std::function<void(int fullArea, int filledArea, float percentageFilled, glm::vec3 point)>;

class DaublyManager : public engine::ComponentOf<DaublyManager> {
public:
    using Texture = engine::Texture;
    using TexturePtr = std::shared_ptr<engine::Texture>;
    using Bytes = std::vector<uint8_t>;

    static inline DaublyManager* daublyManager = nullptr;  // the scene's canvas, from creation on

    // ---- Fields, in declaration order ----------------------------------------------------
    engine::Camera* CurrentCam = nullptr;   // scene: shows the character and the canvas
    engine::Camera* RefCam = nullptr;       // scene: the quad's corners are its screen pixels
    engine::Object* canvas = nullptr;       // scene: the painting interface
    engine::MeshRenderer* myRenderer = nullptr;  // own renderer (the quad's)
    AnimateToolsBackground* animatedTools = nullptr;  // set by the tool palette itself
    std::optional<engine::RaycastHit> hit;  // last touch ray result
    bool IsHitMissingPaintingLayer = false;
    glm::vec2 pixelUV{0.0f};                // current touch point in canvas pixels
    glm::vec2 pixelUVOld{0.0f};             // previous touch point in canvas pixels
    bool textureNeedsUpdate = false;
    bool realTimeTexUpdate = true;
    float textureUpdateSpeed = 0.1f;
    float nextTextureUpdate = 0;
    TexturePtr drawingTexture;
    std::string targetTexture = "_MainTex";
    bool usingClearingImage = false;
    engine::FilterMode filterMode = engine::FilterMode::Point;  // scene
    Bytes pixels, maskPixels, clearPixels, floodFillPatternPixels, toSavePixels, toSaveClearPixels;
    engine::Color32 paintColor{255, 0, 0, 255};
    int brushSize = 120;
    bool hiQualityBrush = false;
    int brushSizeX1 = 48;
    int brushSizeXbrushSize = 576;
    int brushSizeX4 = 96;
    int brushSizeDiv4 = 6;
    float resolutionScaler = 1;
    bool overrideResolution = false;
    int overrideWidth = 1280;
    int overrideHeight = 720;
    float scaleAdjust = 1;
    static constexpr float BASE_HEIGHT = 480.0f;
    bool createCanvasMesh = true;
    glm::vec2 canvasSizeAdjust{0.0f};
    engine::Color32 clearColor{255, 255, 255, 255};
    bool canDrawOnBlack = true;
    engine::RectTransform* referenceArea = nullptr;  // scene: the on-screen rectangle of the canvas
    int texWidth = 0, texHeight = 0;
    DrawMode drawMode = DrawMode::Default;
    bool useLockArea = false, useMaskLayerOnly = false, smoothenMaskEdges = false, useThreshold = false;
    uint8_t paintThreshold = 128;
    bool getAreaSize = false;
    int initialX = 0, initialY = 0;
    std::vector<AreaWasPainted> AreaPaintedEvent;
    Bytes lockMaskPixels;
    bool useCustomBrushes = false;             // scene
    std::vector<TexturePtr> customBrushes;     // scene
    std::vector<TexturePtr> RotatedTextures;
    std::vector<std::vector<int>> DRotatedTextures;  // 20 x 5460, read by nothing
    int BrushTextureRotator = 0;
    int BrushTextureRotatorLimit = 40;
    bool overrideCustomBrushColor = false;
    bool useCustomBrushAlpha = true;
    int selectedBrush = 0;
    float brushAlphaLerpVal = 0.1f;
    Bytes customBrushBytes;
    int customBrushWidth = 0, customBrushHeight = 0, customBrushWidthHalf = 0;
    int texWidthMinusCustomBrushWidth = 0, texHeightMinusCustomBrushHeight = 0;
    float CurrentCounter = 0;
    float currentCounterSpeed = 5;
    uint32_t PaintingLayer = 0;                // scene: layers the touch rays test
    float Degree = 0;
    bool MultiColor = true;
    bool useMaskImage = false;                 // scene
    TexturePtr maskTex;                        // scene
    std::string SavePath;
    std::string DrawingPath;
    int ShapeIndex = 0;
    int maxShapeIndex = 0;
    std::vector<TexturePtr> images;
    int totalBlackPixels = 0, totalWhitePixels = 0, totalcolorPixels = 0, totalLightBluePixels = 0;
    engine::Text* BlackPixelsText = nullptr;   // scene
    engine::Text* totalPixelsText = nullptr;   // scene
    engine::Ref<engine::Object> character;
    bool SetNextCanvas = false;
    glm::vec3 targetCamPosition{0, 0, -10};
    float targetCamSize = 3;
    glm::vec2 PrevHitPosition{-1.0f};
    float nextPicRemainingTime = 0, timeWithoutTouch = 0, RealtimeWithoutTouch = 0;
    bool LoadNextImage = false;
    engine::Animator* animator = nullptr;      // scene; not read
    bool isBackButtonUsed = false;
    engine::Ref<changeSpineTextures> changeSpineTex;
    std::vector<const skeleton::Animation*> anims;
    skeleton::SkeletonAnimation* skeletonAnimation = nullptr;
    bool isTargetCamSizeForAnim = false;
    engine::Object* objToFollow = nullptr;     // scene: carries the outline of the body part
    std::vector<glm::vec3> path;               // outline of the current body part, closed
    bool useCustomPatterns = false;            // scene
    int customPatternWidth = 0, customPatternHeight = 0;
    std::vector<TexturePtr> customPatterns;    // scene
    TexturePtr RainbowPattern;                 // scene
    TexturePtr currentPattern;
    int selectedPattern = 0;
    std::vector<TexturePtr> Stickers;          // scene
    int CurrentSticker = 0;
    glm::vec4 fadeInAndFadeOutColor{1, 1, 1, 0};  // scene
    Bytes temparrayforPattern;
    bool touchStartedOnInterface = false;  // the current touch began on a button, not the canvas
    bool touchHeldAdvance = false;         // the current touch cancelled a pending advance
    bool isTablet = false;
    bool isGoingBack = false, isGoingForward = false;
    glm::vec3 currentAttachmentPos{0.0f};
    engine::ParticleBurst* particleEffect = nullptr;  // scene
    engine::Object* UndoBtn = nullptr;         // scene: the back button
    engine::Object* RedoBtn = nullptr;         // scene: the next button
    bool IsAbleToSaveGame = false;
    float multiColorSpeedConstant = 3;
    engine::Object* handIndicatorOnNext = nullptr;  // scene
    engine::Object* toolsGridHolder = nullptr;      // scene
    engine::Object* topBtnsHolder = nullptr;        // scene
    engine::Object* pencilMainBtn = nullptr;        // scene
    engine::Object* pencilMagicSubBtn = nullptr;    // scene
    engine::AudioSource* audio = nullptr;           // own audio source: the painting sound
    // Material property names of the fill animation (the engine names properties by text).
    static inline const std::string FILL_VALUE_ID = "_FillValue";
    static inline const std::string MOUSE_VALUE_ID = "_Mouse";
    float fillValue = 0;
    bool fillAnimate = false;
    TexturePtr tex;                                  // paint-layer copy for the fill animation
    engine::Object* MatObj = nullptr;                // the fill overlay, made at creation
    std::shared_ptr<engine::Material> radialMat;
    std::shared_ptr<engine::Mesh> floodFillMesh;
    engine::ShadingMode radialFillShader = engine::ShadingMode::FillReveal;  // scene
    TexturePtr radialFillTexture;                    // scene: the radial gradient
    TexturePtr gradientTextureTemp;
    std::string keys;                                // not read
    std::vector<engine::Object*> ButtonEffect;       // scene: tool buttons that pop in
    PathFollower* pathFollower = nullptr;            // scene: the guide hand
    engine::CanvasGroup* canvasGroup = nullptr;      // found or added on first use
    // The tiles of `pixels` and `toSavePixels` written since a checkpoint: every write to
    // either buffer marks what it wrote (DirtyTiles.h), so a save copies only those.
    DirtyTiles dirtyTiles;
    // The next canvas's picture work (clearing layers, outline, patterns) runs on a
    // background thread from the moment the canvas is asked for until it is built; off,
    // it is all done when the canvas is built. The canvas is the same either way.
    bool prepareCanvasAhead = true;
    struct PreparedParts {
        bool clearing = false, outline = false, roller = false, bucket = false;
    } preparedParts;  // which of the last canvas's parts came from its preparation

    // ---- Canvas --------------------------------------------------------------------------
    void SetCanvasImage(TexturePtr newTexture);  // the image becomes the canvas, then InitializeAllThings
    void InitializeAllThings();
    void CreateFullScreenQuad();
    void SetMaskImage(TexturePtr newTexture);
    void ReadMaskImage();
    void ReadClearingImage();
    void ClearImage(bool updateUndoBuffer);      // the argument is ignored
    void ClearImageWithImage();
    void UpdateTexture();                        // pixels -> drawing texture; clears textureNeedsUpdate
    void StartupChecking();
    void EnableToolsGrid();
    void UIVisibility();
    void State_Event(skeleton::TrackEntry& entry, const skeleton::Event& e);

    // ---- Touch ---------------------------------------------------------------------------
    void PaintOnMouseTouch();

    // ---- Strokes -------------------------------------------------------------------------
    void DrawCircle(int x, int y);
    void DrawPatternCircle(int x, int y);
    void EraseWithImage(int x, int y);
    void DrawCustomBrush(int px, int py);
    void DrawLine(glm::vec2 start, glm::vec2 end);
    void DrawLine(int startX, int startY, int endX, int endY);
    void DrawLineWithBrush(glm::vec2 start, glm::vec2 end);
    void DrawLineWithPattern(glm::vec2 start, glm::vec2 end);
    void EraseWithImageLine(glm::vec2 start, glm::vec2 end);
    void LoopColor();

    // ---- Tools ---------------------------------------------------------------------------
    void SetDrawMode(int Mode, bool IsCallFromSubGrid);
    void SelectColor(engine::Object* SelectedButton);
    engine::Routine SetCustomPatternCoroutine(int index);
    void SetCurrentStickerIndex(int index) { CurrentSticker = index; }
    TexturePtr Resize(const TexturePtr& texture2D, int targetX, int targetY);
    void LoadFloodFillPattern(const TexturePtr& texture2D, int targetX, int targetY);
    TexturePtr ScaleTexture(const TexturePtr& source, int targetWidth, int targetHeight);
    void ChangeBrushSize(int resolution = 0);    // the argument is ignored
    void ReadCurrentCustomBrush();
    void RotateImage(const TexturePtr& originTexture, int angle, int index);
    void MergeTextures(const TexturePtr& layer1, int startX, int startY);
    // The colour of a remembered "r,g,b,Name" text (low byte of each number, alpha 255).
    static engine::Color32 ParseRememberedColor(const std::string& text);
    // The colour table: the colour of a button named `name`, false for an unlisted name.
    static bool ColorOfButtonName(const std::string& name, engine::Color32& out);
    // The remembered-colour text "r,g,b,Name".
    static std::string RememberedColorText(engine::Color32 color, const std::string& name);

    // ---- Fill ----------------------------------------------------------------------------
    void CallFloodFill(int x, int y, float u, float v);
    void FloodFill(int x, int y, float u, float v);
    void FloodFillWithTreshold(int x, int y);
    void FloodFillMaskOnly(int x, int y);
    void FloodFillMaskOnlyWithThreshold(int x, int y);
    void FloodFillPattern(int x, int y, float u, float v);
    void DrawPoint(int pixel);
    bool CompareThreshold(uint8_t a, uint8_t b) const;
    static bool IsSameColor(engine::Color32 c, uint8_t r, uint8_t g, uint8_t b);
    TexturePtr ReadGradientTexture(const TexturePtr& source, int targetX, int targetY);
    void CreateAreaLockMask(int x, int y);
    void LockAreaFill(int x, int y);
    void LockAreaFillMaskOnly(int x, int y);
    void LockMaskFillWithThreshold(int x, int y);
    void LockAreaFillWithThresholdMaskOnly(int x, int y);
    void LockAreaFillWithThresholdMaskOnlyGetArea(int x, int y, bool getArea);
    glm::vec3 PixelToWorld(int x, int y) const;

    // ---- Reveal --------------------------------------------------------------------------
    void StartFillAnimation(float u, float v);   // after a bucket has written pixels and toSavePixels
    engine::Routine updateColorsAndAnimate();
    void MarkBucketTiles();                      // a bucket pass's writes marked: the tiles with paintable pixels
    void PrepareSaveAhead(int passesLeft);       // a reveal pass's share of its coming save and undo step

    // ---- Save ----------------------------------------------------------------------------
    void SaveGame();
    int StaleSaveTiles() const;                  // the tiles the next save would copy
    void LoadGame();
    void LoadImageAsCanvas();
    engine::Routine TakeScreenShot();
    static void CreateDirectoryIfNoExistsForFileName(const std::string& filePath);
    static void CreateDirectoryIfNoExists(const std::string& directoryPath);

    // ---- History -------------------------------------------------------------------------
    // A step is what a stroke, stamp, sticker or fill changed, ended where the drawing is
    // saved. Undo and redo go back and forth over the current body part's steps, then save
    // and evaluate as painting does; false (nothing changed) with nothing to undo or redo,
    // or while a transition owns the canvas. A reveal still running finishes first.
    bool UndoStep();
    bool RedoStep();
    bool CanUndoStep() const;                    // a step would be undone (one not yet ended counts)
    void CaptureHistoryStep();                   // the step has ended: its changes become one step
    void ResetHistory();                         // a new canvas: a history starting from its pixels
    void HandleHistoryKeys();                    // "ctrl+z" undoes, "ctrl+shift+z" redoes (the frame loop)
    void FinishFillRevealNow();                  // the running reveal jumps to its end, unsaved
    bool RevealRunning() const { return revealRoutine.IsRunning(); }  // until the frame its save is made
    CanvasHistory history;

    // ---- Outline -------------------------------------------------------------------------
    void CalculatePathOfShape();

    // ---- Sequence ------------------------------------------------------------------------
    void NextImage();                            // automatic advance (the frame loop)
    void NextImageBtn();                         // the next button: forward while revisiting
    void BackImage();                            // the back button
    void LoadMainScene();                        // the home button
    void HandleComplete(skeleton::TrackEntry& entry);
    void WhenAnimationIsCompleted();
    engine::Routine fadeSpriteAndSetTargetToNext();
    engine::Routine fadeSpriteAndSetTargetToBack();
    engine::Routine ShowLoadingPanel();
    void EventForStepCompleted(int stepNum);
    void EventforCompletedCharacter(const std::string& charName, const std::string& categroyName);
    bool InTransition() const { return isGoingForward || isGoingBack || SetNextCanvas; }
    // Set when the canvas about to be built belongs to a body part painted in this visit, so
    // its saved pixels come back even when the child is no longer revisiting.
    bool restoreSavedPixels = false;

    // ---- Shapes --------------------------------------------------------------------------
    engine::Routine fadeInCurrentSprite();
    engine::Routine StartButtonEffect();
    engine::Routine StartButtonEffectB();
    engine::Routine WaitWhile(std::function<void()> callback);   // 1 second, then callback
    engine::Routine WaitFor2Sec(std::function<void()> callback); // 0.1 second, then callback

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    StrokeBuffers Buffers();
    DiscBrush Disc() const { return {brushSize, brushSizeX1, brushSizeXbrushSize, brushSizeX4}; }
    std::optional<engine::RaycastHit> CastTouchRay() const;
    bool CameraAtTarget() const;
    engine::Material* CanvasMaterial() const;
    void RegionFillAndShow(int operation, int x, int y);
    glm::vec2 CanvasRendererSize() const;
    void StartFadeTween(float alpha);
    void PopButton(engine::Object* button, float delay, std::function<void()> onDone = {});
    void PrepareCanvas();                        // reference picture, save path, position, SetNextCanvas
    void PrepareCanvasAhead();                   // starts the picture work for images[ShapeIndex]
    // What of the preparation fits the canvas being built (null when none does).
    CanvasPreparation::Results* TakePreparedCanvas(const TexturePtr& image);
    void Finish();
    void SwitchToAnimationScene();
    void MoveCameraTo(glm::vec3 position, float size, std::function<void()> onArrival);
    static void SetButtonAlpha(engine::Object* button, float alpha);
    int NumberOfBodyParts() const;

    int finishedPart = 0;                        // the body part the running forward transition left
    bool finished = false;                       // the finale has begun

    engine::ListenerId eventListener = 0, completeListener = 0;
    engine::RoutineHandle revealRoutine;         // the bucket fill's reveal while it runs
    bool canvasGroupSearched = false;
    // The initial paint layer as the background writer shares it; remade when ReadClearingImage
    // has made a new one (the generation counts those).
    std::shared_ptr<const Bytes> savedInitialLayer;
    uint64_t initialLayerGeneration = 0, savedInitialLayerGeneration = 0;
    std::shared_ptr<DrawingMirror> saveMirror;  // the save's copies of the two buffers, made on first save
    PreparationSlot preparation;                           // started when a canvas is asked for
    CanvasPreparation::Results* prepared = nullptr;        // while InitializeAllThings runs
};

}  // namespace Quillby::Sketchory
