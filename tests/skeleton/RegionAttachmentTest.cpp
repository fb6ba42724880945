// Region attachments: corners at an offset and rotation, on a turned bone, trimmed
// regions and their texture coordinates.
#include <gtest/gtest.h>

#include "skeleton/RegionAttachment.h"
#include "skeleton/Skeleton.h"

using namespace skeleton;

namespace {
void ExpectCorners(const float* got, std::initializer_list<float> want, const char* what) {
    size_t i = 0;
    for (float w : want) {
        EXPECT_NEAR(got[i], w, 1e-5) << what << " value " << i;
        ++i;
    }
}
}  // namespace

TEST(RegionAttachmentTest, CornersAtAnOffsetAndRotation) {
    auto data = std::make_shared<SkeletonData>();
    BoneData& bd = data->AddBone("root");
    Skeleton s(data);
    Bone& bone = s.Bones()[0];

    RegionAttachment r("r");
    r.width = 2, r.height = 1, r.x = 5, r.y = 3, r.rotation = 30;
    // Corners of the 2 x 1 box, bottom-right first, turned 30 degrees, then moved to (5, 3).
    const float c = 0.8660254f, sn = 0.5f;
    auto turned = [&](float px, float py) { return std::pair{px * c - py * sn + 5, px * sn + py * c + 3}; };
    auto [brx, bry] = turned(1, -0.5f);
    auto [blx, bly] = turned(-1, -0.5f);
    auto [ulx, uly] = turned(-1, 0.5f);
    auto [urx, ury] = turned(1, 0.5f);
    float out[8];
    r.ComputeWorldVertices(bone, out);
    ExpectCorners(out, {brx, bry, blx, bly, ulx, uly, urx, ury}, "identity bone");

    // Undoing the offset and rotation gives back the unrotated box, as a mesh built in the
    // attachment's own frame needs it.
    bd.x = -5, bd.y = -3;
    bone.SetToSetupPose();
    bone.UpdateWorldTransform();
    r.ComputeWorldVertices(bone, out);
    for (int i = 0; i < 4; ++i) {
        float x = out[i * 2], y = out[i * 2 + 1];
        out[i * 2] = x * c + y * sn;
        out[i * 2 + 1] = -x * sn + y * c;
    }
    ExpectCorners(out, {1, -0.5f, -1, -0.5f, -1, 0.5f, 1, 0.5f}, "centred");

    // On a bone at (1, 2) turned 90 degrees and scaled 2, with a stride of 3 floats.
    bd.x = 1, bd.y = 2, bd.rotation = 90, bd.scaleX = bd.scaleY = 2;
    bone.SetToSetupPose();
    bone.UpdateWorldTransform();
    r.rotation = 0, r.x = 1, r.y = 0;
    float strided[12] = {};
    r.ComputeWorldVertices(bone, strided, 0, 3);
    // Local bottom-right (2, -0.5) -> 2 x R(90) -> (1, 4) + (1, 2).
    EXPECT_NEAR(strided[0], 2, 1e-5);
    EXPECT_NEAR(strided[1], 6, 1e-5);
    EXPECT_NEAR(strided[3], 2, 1e-5) << "bottom-left (0, -0.5)";
    EXPECT_NEAR(strided[4], 2, 1e-5);
    EXPECT_EQ(strided[2], 0) << "the stride leaves the gaps alone";
}

TEST(RegionAttachmentTest, TrimmedRegionKeepsItsFootprintAndMapsThePackedPixels) {
    auto page = std::make_shared<AtlasPage>();
    page->width = 64, page->height = 32;
    auto region = std::make_shared<AtlasRegion>();
    region->page = page;
    // 8 x 4 packed pixels at (16, 8), the upper-left part of a 10 x 10 image, lifted by 6.
    region->x = 16, region->y = 8, region->width = 8, region->height = 4;
    region->offsetX = 0, region->offsetY = 6, region->originalWidth = 10, region->originalHeight = 10;
    RegionAttachment r("r");
    r.region = region;
    r.width = 1, r.height = 1, r.scaleX = 2;  // the 10 x 10 image at 1 x 1 unit, stretched 2 wide

    auto local = r.LocalCorners();
    // Left edge at -1 (half of 2), right edge 0.8 x 2 - 1 = 0.6; bottom 0.6 - 0.5, top 1 - 0.5.
    ExpectCorners(local.data(), {0.6f, 0.1f, -1, 0.1f, -1, 0.5f, 0.6f, 0.5f}, "trimmed");

    auto uv = r.UVs();
    ExpectCorners(uv.data(), {24 / 64.0f, 8 / 32.0f, 16 / 64.0f, 8 / 32.0f, 16 / 64.0f, 12 / 32.0f, 24 / 64.0f, 12 / 32.0f}, "uvs");
    EXPECT_EQ(RegionAttachment::kTriangles, (std::array<uint32_t, 6>{1, 3, 0, 2, 3, 1}));

    RegionAttachment bare("bare");
    bare.width = 4, bare.height = 2;
    ExpectCorners(bare.UVs().data(), {1, 0, 0, 0, 0, 1, 1, 1}, "no region: the unit square");
    ExpectCorners(bare.LocalCorners().data(), {2, -1, -2, -1, -2, 1, 2, 1}, "no region: untrimmed");
}
