// A canvas whose picture work was prepared on a background thread is the canvas built on
// the spot: the same layers and counts, patterns and outline, for the first body part and
// the next one; a preparation whose pictures or pattern changed before the build is not
// used for what changed.
#include <gtest/gtest.h>

#include "PaintingWorld.h"
#include "engine/gfx/PolygonOutline.h"

using namespace paintingtest;

namespace {
using Parts = DaublyManager::PreparedParts;

// A w x h picture whose colours run with x and y (the rainbow the bucket scales).
TexturePtr Gradient(int w, int h) {
    auto t = engine::Texture::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel32(x, y, {uint8_t(x * 7), uint8_t(y * 11), uint8_t(x * y), 255});
    t->Apply();
    return t;
}

void Scene(DaublyManager& p, bool ahead) {
    p.prepareCanvasAhead = ahead;
    p.objToFollow = p.GetEngine().CreateObject("ObjToFollow");
    p.useCustomPatterns = true;
    p.customPatterns = {CheckerPicture(16, {255, 0, 0, 255}, {0, 0, 255, 128}), Gradient(24, 24),
                        CheckerPicture(9, {10, 200, 30, 255}, {0, 0, 0, 0})};
    p.RainbowPattern = Gradient(40, 28);
}

// Everything the build of a canvas makes from its pictures.
struct Built {
    std::vector<uint8_t> pixels, clear, toSave, toSaveClear, tiled, bucket, current, drawn;
    int counts[4];
    int patternWidth, patternHeight, currentWidth;
    std::vector<engine::Path2D> outline;
    std::vector<glm::vec3> path;
    bool operator==(const Built&) const = default;
};

Built Of(const DaublyManager& p) {
    const auto bytes = [](const TexturePtr& t) {
        return t ? std::vector<uint8_t>(t->GetRawTextureData().begin(), t->GetRawTextureData().end()) : std::vector<uint8_t>{};
    };
    return {p.pixels,
            p.clearPixels,
            p.toSavePixels,
            p.toSaveClearPixels,
            p.temparrayforPattern,
            p.floodFillPatternPixels,
            bytes(p.currentPattern),
            bytes(p.drawingTexture),
            {p.totalBlackPixels, p.totalWhitePixels, p.totalcolorPixels, p.totalLightBluePixels},
            p.customPatternWidth,
            p.customPatternHeight,
            p.currentPattern ? p.currentPattern->Width() : -1,
            p.objToFollow->GetComponent<engine::PolygonOutline>()->paths,
            p.path};
}

bool SameParts(const Parts& a, const Parts& b) {
    return a.clearing == b.clearing && a.outline == b.outline && a.roller == b.roller && a.bucket == b.bucket;
}

// Frames until the canvas of body part `index` is built and its outline path is ready.
void BuildPart(PaintingWorld& w, int index) {
    for (int i = 0; i < 900 && (w.paint->ShapeIndex != index || w.paint->InTransition()); ++i) w.Frame();
    ASSERT_TRUE(w.Settle());
    w.Frames(62);
}

struct Played {
    Built first, next;
    Parts firstParts, nextParts;
};

// The first two canvases of a world (one world at a time: the scene's statics are shared).
Played Play(const std::string& name, bool ahead, const std::function<void(PaintingWorld&)>& beforeBuild) {
    PaintingWorld w(name, {.configure = [ahead](DaublyManager& p) { Scene(p, ahead); }});
    beforeBuild(w);
    Played r;
    BuildPart(w, 0);
    EXPECT_FALSE(w.paint->path.empty());
    r.first = Of(*w.paint);
    r.firstParts = w.paint->preparedParts;
    w.paint->NextImage();
    BuildPart(w, 1);
    r.next = Of(*w.paint);
    r.nextParts = w.paint->preparedParts;
    return r;
}
}  // namespace

TEST(CanvasPreparationTest, PreparedCanvasIsTheCanvasBuiltOnTheSpot) {
    const struct Case {
        const char* what;
        std::function<void(PaintingWorld&)> beforeBuild;  // after the preparation began
        Parts first;                                      // the parts the first canvas takes from it
    } cases[] = {
        {"nothing changes", [](PaintingWorld&) {}, {true, true, true, true}},
        {"another roller pattern is chosen", [](PaintingWorld& w) { w.paint->selectedPattern = 2; }, {true, true, false, true}},
        {"the rainbow picture is edited",
         [](PaintingWorld& w) {
             w.paint->RainbowPattern->SetPixel32(3, 3, {1, 2, 3, 4});
             w.paint->RainbowPattern->Apply();
         },
         {true, true, true, false}},
        {"the body-part picture is edited",
         [](PaintingWorld& w) {
             const TexturePtr& image = w.paint->images[0];
             for (int x = 20; x < 180; ++x) image->SetPixel32(x, 75, {179, 179, 179, 200});
             image->Apply();
         },
         {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Played ahead = Play(std::string("prepare-ahead-") + c.what, true, c.beforeBuild);
        const Played spot = Play(std::string("prepare-spot-") + c.what, false, c.beforeBuild);
        EXPECT_TRUE(SameParts(ahead.firstParts, c.first));
        EXPECT_TRUE(SameParts(ahead.nextParts, {true, true, true, true})) << "the next body part";
        EXPECT_TRUE(SameParts(spot.firstParts, {}) && SameParts(spot.nextParts, {}));
        EXPECT_TRUE(ahead.first == spot.first) << "first body part";
        EXPECT_TRUE(ahead.next == spot.next) << "next body part";
    }
}
