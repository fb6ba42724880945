// DaublyManager, strokes: the round stamps, the custom-brush stamp with its rotating
// copies, the lines that join one frame's touch point to the next, and the rainbow colour.
// The pixel work is in BrushStamps; this file feeds it the canvas's fields and marks the
// rectangles the stamps wrote.
#include "game/painting/DaublyManager.h"

namespace Quillby::Sketchory {

StrokeBuffers DaublyManager::Buffers() {
    return {pixels, toSavePixels, clearPixels, toSaveClearPixels, temparrayforPattern, texWidth, texHeight};
}

void DaublyManager::DrawCircle(int x, int y) {
    dirtyTiles.MarkDirty(StampDisc(DiscStamp::Pencil, Buffers(), Disc(), x, y, paintColor));
}

void DaublyManager::DrawPatternCircle(int x, int y) {
    dirtyTiles.MarkDirty(StampDisc(DiscStamp::Pattern, Buffers(), Disc(), x, y, paintColor));
}

void DaublyManager::EraseWithImage(int x, int y) {
    dirtyTiles.MarkDirty(StampDisc(DiscStamp::Eraser, Buffers(), Disc(), x, y, paintColor));
}

void DaublyManager::DrawCustomBrush(int px, int py) {
    CurrentCounter += 0.2f;
    if (CurrentCounter > currentCounterSpeed) {
        CurrentCounter = 0;
        ReadCurrentCustomBrush();
    }
    CustomBrushImage brush{customBrushBytes, customBrushWidth, customBrushHeight, customBrushWidthHalf,
                           texWidthMinusCustomBrushWidth, texHeightMinusCustomBrushHeight};
    CustomBrushBlend blend{overrideCustomBrushColor, useCustomBrushAlpha, brushAlphaLerpVal, paintColor};
    dirtyTiles.MarkDirty(StampCustomBrush(Buffers(), brush, blend, px, py));
}

void DaublyManager::DrawLine(glm::vec2 start, glm::vec2 end) { DrawLine(int(start.x), int(start.y), int(end.x), int(end.y)); }

void DaublyManager::DrawLine(int startX, int startY, int endX, int endY) {
    WalkLine(startX, startY, endX, endY, hiQualityBrush, 3, brushSizeDiv4, [this](int x, int y) { DrawCircle(x, y); });
}

void DaublyManager::DrawLineWithBrush(glm::vec2 start, glm::vec2 end) {
    WalkLine(int(start.x), int(start.y), int(end.x), int(end.y), hiQualityBrush, 4, brushSizeDiv4,
             [this](int x, int y) { DrawCustomBrush(x, y); });
}

void DaublyManager::DrawLineWithPattern(glm::vec2 start, glm::vec2 end) {
    WalkLine(int(start.x), int(start.y), int(end.x), int(end.y), hiQualityBrush, 3, brushSizeDiv4,
             [this](int x, int y) { DrawPatternCircle(x, y); });
}

void DaublyManager::EraseWithImageLine(glm::vec2 start, glm::vec2 end) {
    WalkLine(int(start.x), int(start.y), int(end.x), int(end.y), hiQualityBrush, 1, brushSizeDiv4,
             [this](int x, int y) { EraseWithImage(x, y); });
}

void DaublyManager::LoopColor() {
    Degree += multiColorSpeedConstant;
    if (Degree > 358) Degree = 0;
    paintColor = HueColor(Degree);
}

}  // namespace Quillby::Sketchory
