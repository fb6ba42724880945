// DaublyManager, tools: selecting a tool (with the colour remembered per tool in the
// preference store), applying a colour button, preparing patterns (tiled for the roller,
// plain for the pattern bucket), the brush size per tool, the custom brush's 40 rotated
// copies in shuffled order, and stickers.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/gfx/ScaledCopy.h"
#include "game/painting/DaublyManager.h"
#include "game/ui/PlayAudio.h"

namespace Quillby::Sketchory {

namespace {
// Button names are matched exactly, case included, by ColorOfButtonName. Cyan's bytes are also
// what SetDrawMode tests for in mode 2, so changing them here would make the cyan button give a
// plain fill there.
struct NamedColor {
    const char* name;
    engine::Color32 color;
};
constexpr NamedColor kColorTable[] = {
    {"Yellow", {255, 239, 64, 255}}, {"Red", {255, 0, 0, 255}},     {"Purple", {146, 70, 255, 255}},
    {"Orange", {255, 148, 16, 255}}, {"Green", {71, 187, 14, 255}}, {"Black", {0, 0, 0, 255}},
    {"Blue", {0, 0, 255, 255}},      {"Cyan", {0, 255, 255, 255}},  {"Pink", {231, 38, 239, 255}},
    {"Brown", {199, 112, 20, 255}},
};
}  // namespace

// When no entry matches, out is left untouched, so SelectColor keeps the current paintColor for a
// button with an unlisted name.
bool DaublyManager::ColorOfButtonName(const std::string& name, engine::Color32& out) {
    for (const NamedColor& c : kColorTable)
        if (name == c.name) return out = c.color, true;
    return false;
}

// The three channels come first because ParseRememberedColor reads only those; alpha is not
// stored. Red gives "255,0,0,Red".
std::string DaublyManager::RememberedColorText(engine::Color32 c, const std::string& name) {
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + name;
}

// Reads up to three comma-separated numbers and ignores the rest, so "0,255,255,Multi" gives cyan.
// Missing or unreadable pieces stay 0: "12" gives {12, 0, 0}. Alpha is always 255.
engine::Color32 DaublyManager::ParseRememberedColor(const std::string& text) {
    uint8_t channel[3] = {0, 0, 0};
    size_t start = 0;
    for (int i = 0; i < 3 && start <= text.size(); ++i) {
        size_t comma = text.find(',', start);
        std::string_view piece(text.data() + start, (comma == std::string::npos ? text.size() : comma) - start);
        long long value = 0;
        std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // Values outside a byte wrap instead of clamping: 300 becomes 44.
        channel[i] = uint8_t(value & 0xFF);  // the low byte, as the colour's bytes have always been read
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return {channel[0], channel[1], channel[2], 255};
}

// Restores the colour or pattern last stored for the tool. drawMode must be set before
// ChangeBrushSize and before SetCustomPatternCoroutine starts, since both branch on it.
void DaublyManager::SetDrawMode(int Mode, bool IsCallFromSubGrid) {
    engine::Preferences& prefs = GetEngine().Prefs();
    switch (Mode) {
        case 0: {
            const std::string s = prefs.GetString("DefaultModeColor");
            MultiColor = s.empty() || s == "Multi";
            if (!MultiColor) paintColor = ParseRememberedColor(s);
            drawMode = DrawMode::Default;
            ChangeBrushSize();
            // LoopColor adds this to Degree for each painted move and resets above 358, so from 0
            // it runs 0, 3, up to 357, then back to 0: 120 hues a turn.
            multiColorSpeedConstant = 3;
            break;
        }
        case 1: {
            const std::string s = prefs.GetString("CustomModeColor");
            // With nothing stored yet, the brush starts in rainbow colours and the voice is asked
            // for "Multi"; a stored "Multi" gives the same colours without that call.
            if (s.empty()) {
                MultiColor = true;
                if (PlayAudio* voice = PlayAudio::OfMainCamera()) voice->SelectColorSound("Multi");
            } else if (s == "Multi") {
                MultiColor = true;
            } else {
                MultiColor = false;
                paintColor = ParseRememberedColor(s);
            }
            drawMode = DrawMode::CustomBrush;
            multiColorSpeedConstant = 3;
            ChangeBrushSize();
            break;
        }
        case 2: {
            const std::string s = prefs.GetString("FloodFillModeColor");
            MultiColor = false;
            bool rainbow = false;
            if (s.empty()) {
                paintColor = {0, 255, 255, 255};
                rainbow = true;
            } else {
                paintColor = ParseRememberedColor(s);
                // Only the channels are compared, so the name after them does not matter:
                // "0,255,255,Cyan" and "0,255,255,Multi" both lead to the rainbow.
                rainbow = paintColor.r == 0 && paintColor.g == 255 && paintColor.b == 255;  // cyan stands for the rainbow bucket
                if (!rainbow) drawMode = DrawMode::FloodFill;
            }
            if (rainbow) {
                drawMode = DrawMode::FloodFillPattern;
                StartRoutine(SetCustomPatternCoroutine(0));
                // The routine is started under FloodFillPattern, the mode in which it loads the
                // rainbow; a call from the sub grid then ends in FloodFill.
                if (IsCallFromSubGrid) drawMode = DrawMode::FloodFill;
            }
            break;
        }
        case 3:
            drawMode = DrawMode::Pattern;
            StartRoutine(SetCustomPatternCoroutine(prefs.GetInt("PatternModeTexture")));
            break;
        case 5: drawMode = DrawMode::Eraser; break;
        case 6:
            drawMode = DrawMode::FloodFillPattern;
            StartRoutine(SetCustomPatternCoroutine(prefs.GetInt("FloodPatternModeTexture")));
            break;
        case 7: drawMode = DrawMode::Sticker; break;
        default: drawMode = DrawMode::Default; break;
    }
}

// Sets the current colour and stores it under the active tool's key, where SetDrawMode finds it on
// the next selection. Tools without a key, such as the eraser, change the colour but store
// nothing.
void DaublyManager::SelectColor(engine::Object* SelectedButton) {
    if (!SelectedButton) return;
    if (SelectedButton->tag == "MultiColorBtn") {
        MultiColor = true;
    } else {
        MultiColor = false;
        ColorOfButtonName(SelectedButton->name, paintColor);
    }
    const char* key = drawMode == DrawMode::FloodFill     ? "FloodFillModeColor"
                      : drawMode == DrawMode::CustomBrush ? "CustomModeColor"
                      : drawMode == DrawMode::Default     ? "DefaultModeColor"
                                                          : nullptr;
    if (key) GetEngine().Prefs().SetString(key, MultiColor ? "Multi" : RememberedColorText(paintColor, SelectedButton->name));
}

// Stores the chosen index for the current tool and prepares its pixels. All the work comes before
// the one-frame wait, so nothing is left to do after it.
engine::Routine DaublyManager::SetCustomPatternCoroutine(int index) {
    selectedPattern = index;
    engine::Preferences& prefs = GetEngine().Prefs();
    if (drawMode == DrawMode::Pattern) prefs.SetInt("PatternModeTexture", index);
    if (drawMode == DrawMode::FloodFillPattern) prefs.SetInt("FloodPatternModeTexture", index);
    const TexturePtr part = ShapeIndex >= 0 && ShapeIndex < int(images.size()) ? images[size_t(ShapeIndex)] : nullptr;
    const int m = part ? std::min(part->Width(), part->Height()) : 0;
    if (drawMode == DrawMode::FloodFillPattern) {
        // Makes the next SetDrawMode(2) choose the rainbow again, because this text parses as
        // cyan.
        prefs.SetString("FloodFillModeColor", "0,255,255,Multi");
        // A square as wide as the longer canvas side covers the canvas on both axes without
        // repeating.
        const int s = std::max(texWidth, texHeight);
        LoadFloodFillPattern(RainbowPattern, s, s);  // the bucket always uses the rainbow pattern
    } else if (drawMode == DrawMode::Pattern) {
        // The tile side is the part's shorter side divided by 2.5, capped at 250: 500 gives 200,
        // while 1000 gives 400 and is cut to 250. Without a part it is 0, ScaleTexture returns
        // null and the earlier tiling stays.
        const int t = std::min(int(float(m) / 2.5f), 250);
        if (selectedPattern >= 0 && selectedPattern < int(customPatterns.size()))
            Resize(customPatterns[size_t(selectedPattern)], t, t);
    }
    co_await engine::NextFrame{};
}

// Each successful call also replaces currentPattern, whether the source is a pattern or a brush. A
// null source or a size of zero or less returns null and leaves it alone.
DaublyManager::TexturePtr DaublyManager::ScaleTexture(const TexturePtr& source, int targetWidth, int targetHeight) {
    if (!source || targetWidth <= 0 || targetHeight <= 0) return nullptr;
    currentPattern = std::make_shared<Texture>(
        engine::ScaledCopy(*source, targetWidth, targetHeight, engine::TextureWrapMode::Repeat, engine::FilterMode::Bilinear));
    return currentPattern;
}

// Fills temparrayforPattern, which Buffers() hands to the pattern stamp, so a stroke needs no
// scaling or tiling of its own.
DaublyManager::TexturePtr DaublyManager::Resize(const TexturePtr& texture2D, int targetX, int targetY) {
    TexturePtr scaled = ScaleTexture(texture2D, targetX, targetY);
    if (!scaled) return nullptr;
    customPatternWidth = scaled->Width();
    customPatternHeight = scaled->Height();
    // Canvas pixel (k, j) takes pattern pixel (k mod targetX, j mod targetX): one period on both axes.
    TilePattern(scaled->GetRawTextureData(), customPatternWidth, customPatternHeight, targetX, texWidth, texHeight,
                temparrayforPattern);
    return scaled;
}

void DaublyManager::LoadFloodFillPattern(const TexturePtr& texture2D, int targetX, int targetY) {
    TexturePtr scaled = ScaleTexture(texture2D, targetX, targetY);
    if (!scaled) return;
    customPatternWidth = scaled->Width();
    customPatternHeight = scaled->Height();
    auto raw = scaled->GetRawTextureData();
    // The bytes are copied, so the bucket's pattern outlives the scaled texture. The width and
    // height fields are shared with Resize and describe whichever pattern was prepared last.
    floodFillPatternPixels.assign(raw.begin(), raw.end());
}

// The size fields must change together: for brushSize 20 they are 2 x 20, 20 x 20 and 4 x 400.
// brushSizeDiv4, which goes to WalkLine, is chosen separately and is not always a quarter: 6 for
// size 32. Modes not listed keep the previous sizes.
void DaublyManager::ChangeBrushSize(int) {
    switch (drawMode) {
        case DrawMode::Default:
        case DrawMode::Pattern:
        case DrawMode::Eraser:
            brushSize = 20, brushSizeX1 = 40, brushSizeXbrushSize = 400, brushSizeX4 = 1600;
            brushSizeDiv4 = hiQualityBrush ? 0 : 5;
            break;
        case DrawMode::CustomBrush: {
            brushSize = 32, brushSizeX1 = 64, brushSizeXbrushSize = 1024, brushSizeX4 = 4096, brushSizeDiv4 = 6;
            if (selectedBrush < 0 || selectedBrush >= int(customBrushes.size()) || !customBrushes[size_t(selectedBrush)])
                break;
            // Later calls scale the already scaled 40 x 40 brush again, as they always have.
            TexturePtr& brush = customBrushes[size_t(selectedBrush)];
            if (TexturePtr scaled = ScaleTexture(brush, 40, 40)) brush = scaled;
            while (int(RotatedTextures.size()) < BrushTextureRotatorLimit) RotatedTextures.push_back(Texture::Create(1, 1));
            // Copy i is turned by 8 x i degrees, so 40 copies run from 0 to 312.
            for (int i = 0; i < BrushTextureRotatorLimit; ++i) RotateImage(brush, 8 * i, i);
            engine::Random shuffle(uint32_t(GetEngine().Rng().Range(0, 0x7FFFFFFF)));
            const int n = int(RotatedTextures.size());
            // Each slot swaps with itself or a later one, so every rotation stays in the list
            // exactly once. This relies on Range(i, n) staying below n.
            for (int i = 0; i + 1 < n; ++i) std::swap(RotatedTextures[size_t(i)], RotatedTextures[size_t(shuffle.Range(i, n))]);
            break;
        }
        default: break;
    }
}

// Walks the output pixels and looks up where each came from, which leaves no holes. For a 40 x 40
// brush at 8 degrees, output (30, 20) takes source (29, 18), while (0, 0) maps to x = -2 and is
// not written.
void DaublyManager::RotateImage(const TexturePtr& originTexture, int angle, int index) {
    if (!originTexture || index < 0 || index >= int(RotatedTextures.size())) return;
    const int W = originTexture->Width(), H = originTexture->Height();
    const int cx = W / 2, cy = H / 2;
    const double radians = double(angle) * std::numbers::pi / 180.0;
    const double s = std::sin(radians), c = std::cos(radians);
    TexturePtr& out = RotatedTextures[size_t(index)];
    if (!out) out = Texture::Create(W, H);
    // Gives the slot the brush's size before SetPixels32; new slots start as 1 x 1.
    out->Reinitialize(W, H, engine::TextureFormat::RGBA32);
    const std::vector<engine::Color32> source = originTexture->GetPixels32();
    std::vector<engine::Color32> rotated(size_t(W) * size_t(H));
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const int sx = int(s * (y - cy) + c * (x - cx) + cx);
            const int sy = int(c * (y - cy) - s * (x - cx) + cy);
            if (sx >= 0 && sx < W && sy >= 0 && sy < H) rotated[size_t(y) * size_t(W) + size_t(x)] = source[size_t(sy) * size_t(W) + size_t(sx)];
        }
    out->SetPixels32(rotated);
    out->Apply();
}

// Loads the next rotated copy into the fields DrawCustomBrush passes to the stamp, then advances.
// If the slot is unusable, the previous brush stays loaded and the index does not move.
void DaublyManager::ReadCurrentCustomBrush() {
    if (BrushTextureRotator > BrushTextureRotatorLimit - 1) BrushTextureRotator = 0;
    if (BrushTextureRotator < 0 || BrushTextureRotator >= int(RotatedTextures.size()) ||
        !RotatedTextures[size_t(BrushTextureRotator)])
        return;
    const Texture& t = *RotatedTextures[size_t(BrushTextureRotator)];
    customBrushWidth = t.Width();
    customBrushHeight = t.Height();
    auto raw = t.GetRawTextureData();
    const size_t used = std::min(raw.size(), size_t(customBrushWidth) * size_t(customBrushHeight) * 4);
    customBrushBytes.assign(raw.begin(), raw.begin() + ptrdiff_t(used));
    customBrushWidthHalf = int(float(customBrushWidth) * 0.5f);
    // These limits depend on both canvas and brush size, so they are refreshed with every copy; a
    // 40-wide brush on a 1000-wide canvas gives 960.
    texWidthMinusCustomBrushWidth = texWidth - customBrushWidth;
    texHeightMinusCustomBrushHeight = texHeight - customBrushHeight;
    BrushTextureRotator += 1;
}

// Blends a sticker centred on the given canvas pixel into both the visible and the saved pixels.
void DaublyManager::MergeTextures(const TexturePtr& layer1, int startX, int startY) {
    if (!layer1) return;
    const int lw = layer1->Width(), lh = layer1->Height();
    const int x0 = startX - int(float(lw) * 0.5f), y0 = startY - int(float(lh) * 0.5f);
    // Clips to the canvas with exclusive upper ends. A 100-wide sticker at startX 30 has x0 = -20,
    // so canvas columns 0 to 79 take sticker columns 20 to 99.
    const int iFrom = std::max(x0, 0), iTo = std::min(x0 + lw, texWidth);
    const int jFrom = std::max(y0, 0), jTo = std::min(y0 + lh, texHeight);
    dirtyTiles.MarkDirty(iFrom, jFrom, iTo, jTo);
    for (int j = jFrom; j < jTo; ++j)
        for (int i = iFrom; i < iTo; ++i) {
            const engine::Color32 s = layer1->GetPixel32(i - x0, j - y0);
            uint8_t* d = pixels.data() + (size_t(j) * size_t(texWidth) + size_t(i)) * 4;
            const float t = std::min(float(s.a) / 255.0f, 1.0f);
            const uint8_t sc[4] = {s.r, s.g, s.b, s.a};
            uint8_t out[4];
            // Moves all four channels, alpha included, towards the sticker by its alpha and drops
            // the fraction: 200 over 100 at alpha 128 gives 150.
            for (int ch = 0; ch < 4; ++ch) out[ch] = uint8_t(int(t * float(int(sc[ch]) - int(d[ch])) + float(d[ch])));
            std::memcpy(d, out, 4);
            std::memcpy(toSavePixels.data() + (size_t(j) * size_t(texWidth) + size_t(i)) * 4, out, 4);
        }
}

}  // namespace Quillby::Sketchory
