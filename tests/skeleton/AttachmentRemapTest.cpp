// Re-mapped copies (size, placement, premultiplied pixels, linked meshes, refusals),
// the region-texture cache, textures and pictures cut from atlas regions, and the
// premultiplication's rounding for every colour at every alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "skeleton/AttachmentRemap.h"
#include "skeleton/MeshAttachment.h"
#include "skeleton/RegionAttachment.h"
#include "skeleton/RegionTextures.h"

using namespace skeleton;
using engine::Color32;

namespace {
// Straight colour (200, 100, 50) at alpha 128 premultiplies to (c x 128 + 127) / 255:
// 25727 / 255 -> 100, 12927 / 255 -> 50, 6527 / 255 -> 25.
const Color32 kHalf{200, 100, 50, 128};
const Color32 kHalfPremultiplied{100, 50, 25, 128};
// At alpha 255 premultiplication changes nothing, (10 x 255 + 127) / 255 -> 10, so this one
// constant serves for pixels both before and after the conversion.
const Color32 kOpaque{10, 20, 30, 255};

// Builds a checkerboard: pixels with even x + y are kOpaque, odd ones kHalf. Tests lean on this by
// reading (0, 0) as the pixel that must stay the same and (1, 0) as the one that premultiplication
// must change.
std::shared_ptr<engine::Texture> Picture(int w, int h) {
    auto t = engine::Texture::Create(w, h);
    t->name = "painting";
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t->SetPixel32(x, y, (x + y) % 2 ? kHalf : kOpaque);
    t->Apply();
    return t;
}

// The region covers the left half of a 32 x 16 page that has a material but no texture. UVs still
// taken from it would end at u = 16 / 32 = 0.5, which tells them apart from a copy spanning its
// whole new texture. Each call builds new objects, so tests share no page.
std::shared_ptr<AtlasRegion> TemplateRegion() {
    auto page = std::make_shared<AtlasPage>();
    page->name = "page.png";
    page->width = 32, page->height = 16;
    page->material = std::make_shared<engine::Material>(engine::ShadingMode::Premultiplied, "page");
    auto region = std::make_shared<AtlasRegion>();
    region->name = "arm";
    region->page = page;
    region->x = 0, region->y = 0, region->width = 16, region->height = 16;
    region->originalWidth = region->originalHeight = 16;
    return region;
}

// The region-texture cache outlives a single test. Clearing it on both sides lets the size checks
// count from zero and leaves no entries behind for later tests.
class RemapTest : public ::testing::Test {
protected:
    void SetUp() override { ClearRegionTextureCache(); }
    void TearDown() override { ClearRegionTextureCache(); }
};
}  // namespace

TEST_F(RemapTest, RegionCopyTakesThePicturesSizeAndPremultipliedPixels) {
    RegionAttachment arm("arm");
    arm.region = TemplateRegion();
    // Size and scale differ from what the picture will give (20 x 10 and 0.01), so a value wrongly
    // kept from the template shows up. Offset, rotation and tint are expected to carry over.
    arm.x = 0.3f, arm.y = 0.2f, arm.rotation = 10, arm.width = 0.16f, arm.height = 0.16f, arm.scaleX = 2;
    arm.color = glm::vec4(1, 0.5f, 0.5f, 1);
    auto source = std::make_shared<engine::Material>(engine::ShadingMode::UnlitTexture, "skin-source");
    // A marker value: finding it on the copy's material shows that the source's properties were
    // taken along although the shading mode changed.
    source->SetFloat("_Strength", 3);

    auto picture = engine::Sprite::Create(Picture(20, 10), {0, 0, 20, 10}, {0, 0}, 100);
    auto made = RemapAttachment(arm, *picture, source);
    ASSERT_TRUE(made);
    ASSERT_EQ(made->Type(), AttachmentType::Region);
    auto& copy = static_cast<RegionAttachment&>(*made);
    EXPECT_EQ(copy.name, "arm") << "kept under the template's key";
    EXPECT_FLOAT_EQ(copy.width, 20);
    EXPECT_FLOAT_EQ(copy.height, 10);
    EXPECT_FLOAT_EQ(copy.scaleX, 0.01f) << "1 / pixels per unit, not the template's 2";
    EXPECT_FLOAT_EQ(copy.scaleY, 0.01f);
    EXPECT_FLOAT_EQ(copy.x, 0.3f);
    EXPECT_FLOAT_EQ(copy.rotation, 10);
    EXPECT_EQ(copy.color, arm.color);
    auto corners = copy.LocalCorners();  // bottom-right, bottom-left, ...
    // The distance between the two bottom corners is measured because the 10 degree rotation tilts
    // that edge; the x difference alone would be only about 0.197.
    EXPECT_NEAR(std::hypot(corners[0] - corners[2], corners[1] - corners[3]), 0.2f, 1e-5)
        << "0.2 units wide, as the picture at 100 pixels per unit";

    ASSERT_TRUE(copy.region && copy.region->page);
    EXPECT_NE(copy.region, arm.region);
    const auto& page = *copy.region->page;
    EXPECT_EQ(page.width, 20);
    EXPECT_EQ(page.height, 10);
    EXPECT_TRUE(page.premultipliedTexture);
    auto mat = copy.Material();
    ASSERT_TRUE(mat);
    EXPECT_NE(mat, source) << "a material of its own";
    EXPECT_EQ(mat->mode, engine::ShadingMode::Premultiplied);
    EXPECT_EQ(mat->GetFloat("_Strength"), 3) << "derived from the source material";
    EXPECT_FALSE(source->MainTexture()) << "the source material is untouched";
    auto tex = mat->MainTexture();
    ASSERT_TRUE(tex);
    EXPECT_NE(tex, picture->texture) << "the copy draws its own pixels";
    EXPECT_EQ(tex->GetPixel32(0, 0), kOpaque);
    EXPECT_EQ(tex->GetPixel32(1, 0), kHalfPremultiplied);
    EXPECT_EQ(picture->texture->GetPixel32(1, 0), kHalf) << "the picture keeps straight alpha";
    // UVs run in the same order as the corners: entries 0 and 1 are bottom-right, 2 and 3
    // bottom-left.
    auto uv = copy.UVs();
    EXPECT_EQ(uv[2], 0);
    EXPECT_EQ(uv[0], 1) << "the whole new texture";

    RemapSettings keep;
    keep.useOriginalRegionSize = keep.useOriginalRegionScale = true;
    auto kept = std::static_pointer_cast<RegionAttachment>(RemapAttachment(arm, *picture, source, keep));
    ASSERT_TRUE(kept);
    EXPECT_FLOAT_EQ(kept->width, 0.16f);
    EXPECT_FLOAT_EQ(kept->scaleX, 2);
}

TEST_F(RemapTest, SubRectangleOfAPictureAtItsOwnPixelsPerUnit) {
    auto texture = Picture(16, 8);
    // Marks the rectangle's first pixel with a colour found nowhere else in the checkerboard, so
    // the copy must start reading exactly at (4, 2). It is opaque and therefore survives
    // premultiplication unchanged.
    texture->SetPixel32(4, 2, {1, 2, 3, 255});
    RegionAttachment arm("arm");
    arm.region = TemplateRegion();
    auto picture = engine::Sprite::Create(texture, {4, 2, 8, 6}, {0, 0}, 50);
    auto copy = std::static_pointer_cast<RegionAttachment>(RemapAttachment(arm, *picture, nullptr));
    ASSERT_TRUE(copy);
    EXPECT_FLOAT_EQ(copy->width, 8);
    EXPECT_FLOAT_EQ(copy->height, 6);
    EXPECT_FLOAT_EQ(copy->scaleX, 0.02f);
    auto tex = copy->Material()->MainTexture();
    ASSERT_EQ(tex->Width(), 8);
    ASSERT_EQ(tex->Height(), 6);
    EXPECT_EQ(tex->GetPixel32(0, 0), (Color32{1, 2, 3, 255})) << "the rectangle's lower-left pixel";
    EXPECT_EQ(copy->Material()->mode, engine::ShadingMode::Premultiplied) << "a new Premultiplied material without a source";

    // Without premultiplication the copy samples the picture's own texture at the rectangle.
    RemapSettings straight;
    straight.premultiplyAlpha = false;
    auto direct = std::static_pointer_cast<RegionAttachment>(RemapAttachment(arm, *picture, nullptr, straight));
    ASSERT_TRUE(direct);
    EXPECT_EQ(direct->Material()->MainTexture(), texture);
    auto uv = direct->UVs();
    EXPECT_FLOAT_EQ(uv[2], 4 / 16.0f);
    EXPECT_FLOAT_EQ(uv[3], 2 / 8.0f);
    // The right edge is the rectangle's start plus its width: 4 + 8 = 12 of 16 pixels.
    EXPECT_FLOAT_EQ(uv[0], 12 / 16.0f);
}

TEST_F(RemapTest, MeshCopyIsLinkedAndSpansThePicture) {
    MeshAttachment mesh("tail");
    mesh.region = TemplateRegion();
    MeshGeometry g;
    g.regionUVs = {0, 0, 1, 0, 0.5f, 1};
    g.vertices = {0, 0, 1, 0, 0.5f, 1};
    g.triangles = {0, 1, 2};
    mesh.SetGeometry(g);
    // The pivot is deliberately off-centre, so any influence it had on the UVs would shift them
    // from the authored values.
    auto picture = engine::Sprite::Create(Picture(10, 20), {0, 0, 10, 20}, {0.2f, 0.7f}, 100);
    auto copy = std::static_pointer_cast<MeshAttachment>(RemapAttachment(mesh, *picture, nullptr));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->SharesGeometryWith(mesh));
    EXPECT_EQ(copy->UVs(), (std::vector<float>{0, 0, 1, 0, 0.5f, 1})) << "the pivot does not move the UVs";

    // Unlinked, the copy has equal vertices in storage of its own, so later geometry changes to
    // one do not reach the other.
    RemapSettings own;
    own.linkedMesh = false;
    auto unlinked = std::static_pointer_cast<MeshAttachment>(RemapAttachment(mesh, *picture, nullptr, own));
    ASSERT_TRUE(unlinked);
    EXPECT_FALSE(unlinked->SharesGeometryWith(mesh));
    EXPECT_EQ(unlinked->Vertices(), mesh.Vertices());
}

TEST_F(RemapTest, RefusesPicturesWithoutPixels) {
    RegionAttachment arm("arm");
    engine::Sprite none;
    EXPECT_EQ(RemapAttachment(arm, none, nullptr), nullptr) << "no texture";
    auto outside = engine::Sprite::Create(Picture(4, 4), {10, 10, 4, 4});
    EXPECT_EQ(RemapAttachment(arm, *outside, nullptr), nullptr) << "rectangle beyond the texture";
    auto empty = engine::Sprite::Create(engine::Texture::Create(0, 0), {0, 0, 0, 0});
    EXPECT_EQ(RemapAttachment(arm, *empty, nullptr), nullptr) << "empty texture";
}

TEST_F(RemapTest, CacheSharesCopiesOfTheSamePictureUntilClearedOrEdited) {
    RegionAttachment arm("arm");
    auto texture = Picture(4, 4);
    auto picture = engine::Sprite::Create(texture, {0, 0, 4, 4});
    auto a = RemapAttachment(arm, *picture, nullptr);
    auto b = RemapAttachment(arm, *picture, nullptr);
    // Texture identity is the evidence here: two remaps can only yield the same pointer if the
    // second reused the first one's pixels.
    EXPECT_EQ(a->Material()->MainTexture(), b->Material()->MainTexture());
    EXPECT_EQ(RegionTextureCacheSize(), 1u);

    // The edit goes through Apply() before the next remap, as the cache is expected to miss only
    // for an applied change.
    texture->SetPixel32(0, 0, {0, 0, 0, 0});
    texture->Apply();
    auto edited = RemapAttachment(arm, *picture, nullptr);
    EXPECT_NE(edited->Material()->MainTexture(), a->Material()->MainTexture()) << "an applied edit is a new picture";
    EXPECT_EQ(edited->Material()->MainTexture()->GetPixel32(0, 0), (Color32{0, 0, 0, 0}));

    ClearRegionTextureCache();
    EXPECT_EQ(RegionTextureCacheSize(), 0u);
    // This texture was made before the edit, so it still shows kOpaque. The attachment's own
    // reference keeps it alive once the cache lets go.
    EXPECT_EQ(a->Material()->MainTexture()->GetPixel32(0, 0), kOpaque) << "attachments keep their textures";
    auto c = RemapAttachment(arm, *picture, nullptr);
    // The picture has not changed since the edited copy was made, so a different texture proves
    // the clear took effect. That copy is still held, so its address cannot have been reused.
    EXPECT_NE(c->Material()->MainTexture(), edited->Material()->MainTexture());

    // Both references must go, since the sprite holds the texture too.
    texture.reset();
    picture.reset();
    // This remap is what drops the expired entries. Its own picture is released at the end of the
    // statement yet still counts as the one entry, so reading the size does not purge.
    RemapAttachment(arm, *engine::Sprite::Create(Picture(2, 2), {0, 0, 2, 2}), nullptr);
    EXPECT_EQ(RegionTextureCacheSize(), 1u) << "entries of released pictures are dropped";
}

TEST(RegionTexturesTest, TexturesAndPicturesFromRegionsOfAScaledPage) {
    // The page is described as 32 x 16 but its texture holds 64 x 32 pixels.
    auto page = std::make_shared<AtlasPage>();
    page->width = 32, page->height = 16;
    page->texture = engine::Texture::Create(64, 32);
    page->texture->filterMode = engine::FilterMode::Point;
    page->texture->SetWrapMode(engine::TextureWrapMode::Clamp);
    page->texture->anisoLevel = 4;
    // Only the upper-right quarter is half transparent. The region's scaled rectangle starts
    // exactly at its corner (32, 16), so being one pixel too far left or down would read kOpaque.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) page->texture->SetPixel32(x, y, x >= 32 && y >= 16 ? kHalfPremultiplied : kOpaque);
    page->premultipliedTexture = true;
    AtlasRegion region;
    region.name = "eye";
    region.page = page;
    // In page units; the texture is twice as large each way, so x 16 becomes 32 and width 8
    // becomes 16.
    region.x = 16, region.y = 8, region.width = 8, region.height = 8;
    // The packed 8 pixels start 2 into an original 12 wide, so the original centre at 6 lies 4
    // into them: a pivot of 0.5.
    region.offsetX = 2, region.offsetY = 0, region.originalWidth = 12, region.originalHeight = 8;

    engine::Rect r = RegionRectOnTexture(region);
    EXPECT_EQ(r.x, 32);
    EXPECT_EQ(r.y, 16);
    EXPECT_EQ(r.width, 16);
    EXPECT_EQ(r.height, 16);

    auto t = ToTexture(region);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->Width(), 16);
    EXPECT_EQ(t->name, "eye");
    EXPECT_EQ(t->filterMode, engine::FilterMode::Point);
    EXPECT_EQ(t->wrapModeV, engine::TextureWrapMode::Clamp);
    EXPECT_EQ(t->anisoLevel, 4);
    // Straight from a premultiplied page: (100, 50, 25) x 255 / 128, rounded -> 199, 100, 50.
    EXPECT_EQ(t->GetPixel32(0, 0), (Color32{199, 100, 50, 128}));
    RegionTextureOptions pma;
    pma.premultiply = true;
    // The page is already premultiplied, so its pixels must pass through as they are; a second
    // pass would turn red 100 into 50.
    EXPECT_EQ(ToTexture(region, pma)->GetPixel32(0, 0), kHalfPremultiplied);
    t->SetPixel32(0, 0, {});
    EXPECT_EQ(ToTexture(region)->GetPixel32(0, 0), (Color32{199, 100, 50, 128})) << "each call makes a new texture";

    auto picture = ToPicture(region, 50);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->texture, page->texture);
    EXPECT_EQ(picture->rect.x, 32);
    EXPECT_EQ(picture->pixelsPerUnit, 50);
    EXPECT_FLOAT_EQ(picture->pivot.x, (6 - 2) / 8.0f) << "the original image's centre, inside the packed pixels";
    EXPECT_FLOAT_EQ(picture->pivot.y, 0.5f);

    AtlasRegion loose;
    EXPECT_EQ(ToTexture(loose), nullptr);
    EXPECT_EQ(ToPicture(loose), nullptr);
}

TEST(RegionTexturesTest, PremultiplyRoundsEveryColourAtEveryAlpha) {
    std::vector<uint8_t> rgba;
    // Alpha is the outer loop, and each of the three colour channels runs through all 256 values
    // at every alpha, in a different order so that swapped channels are noticed.
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned c = 0; c < 256; ++c) rgba.insert(rgba.end(), {uint8_t(c), uint8_t(255 - c), uint8_t(c ^ 0x5a), uint8_t(a)});
    const std::vector<uint8_t> straight = rgba;
    // Lengths that leave 0 to 3 pixels after the groups of four, and a torn last pixel.
    for (size_t pixels : {size_t(256 * 256), size_t(1), size_t(3), size_t(6), size_t(4093)}) {
        SCOPED_TRACE(pixels);
        // PremultiplyPixels works in place, so each length starts again from the untouched pixels.
        rgba = straight;
        // Six pixels get two stray bytes, 26 in all. Those bytes, 6 and 249, must stay although
        // their alpha is 0 and a whole pixel would become black.
        const size_t bytes = pixels * 4 + (pixels == 6 ? 2 : 0);
        PremultiplyPixels(std::span<uint8_t>(rgba.data(), bytes));
        // Mismatches are counted rather than checked one by one, so a failure gives one message
        // instead of up to 262144.
        size_t wrong = 0;
        // Runs over the whole buffer, not just the span, so that a write past its end is caught as
        // well.
        for (size_t i = 0; i < rgba.size(); ++i) {
            const size_t p = i / 4 * 4;
            const unsigned a = straight[p + 3];
            // A byte may change only if its whole pixel fits in the span and it is not the alpha
            // byte. For the torn pixel p is 24, and 24 + 4 exceeds 26.
            const bool touched = p + 4 <= bytes && i % 4 != 3;
            const unsigned expected = touched ? (straight[i] * a + 127u) / 255u : straight[i];
            wrong += rgba[i] != expected;
        }
        EXPECT_EQ(wrong, 0u);
    }
}
