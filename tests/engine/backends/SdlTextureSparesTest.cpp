// GPU textures kept for a new picture of the same size: a frame drawing the new picture
// shows its own pixels, never those the kept texture held before; only large textures
// are kept, within their byte budget and for a short while.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/backends/sdl2/SdlPlatform.h"
#include "engine/backends/sdl2/SdlTextureSpares.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/Texture.h"

namespace {
using engine::Texture;

constexpr int kScreen = 32;
constexpr int kSide = 512;  // 1 MB of RGBA: large enough to be kept

std::unique_ptr<engine::SdlPlatform> Offscreen() {
    unsetenv("SDL_VIDEODRIVER");  // the test preset's "dummy" would win over the offscreen driver
    std::string why;
    auto sdl = engine::SdlPlatform::CreateOffscreen({kScreen, kScreen}, "software", &why);
    if (!sdl) ADD_FAILURE() << "no offscreen software renderer: " << why;
    return sdl;
}

std::unique_ptr<Texture> Plain(engine::Color32 colour) {
    auto t = std::make_unique<Texture>(kSide, kSide);
    std::vector<engine::Color32> pixels(size_t(kSide) * kSide, colour);
    t->SetPixels32(pixels);
    t->Apply();
    return t;
}

// One frame showing `texture` over the whole screen; the colour at the screen's centre.
engine::Color32 Show(engine::SdlPlatform& sdl, const Texture& texture) {
    engine::DrawList frame;
    const float s = float(kScreen);
    const engine::DrawVertex v[] = {{{0, 0}, {0, 0}}, {{s, 0}, {1, 0}}, {{s, s}, {1, 1}}, {{0, s}, {0, 1}}};
    const uint32_t idx[] = {0, 1, 2, 0, 2, 3};
    frame.AddTriangles(v, 4, idx, 6, &texture, engine::BlendMode::Opaque);
    sdl.Present(frame);
    const auto rgba = sdl.ReadFrame();
    if (rgba.empty()) return {};
    const uint8_t* p = rgba.data() + (size_t(kScreen / 2) * kScreen + kScreen / 2) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(SdlTextureSparesTest, ANewPictureInAKeptTextureShowsItsOwnPixels) {
#if defined(__SANITIZE_ADDRESS__)
    // What the video driver's libraries keep (they are unloaded before the leak report, so
    // it cannot be told apart from ours by name) is not this code's.
    __lsan::ScopedDisabler driverAllocations;
#endif
    auto sdl = Offscreen();
    if (!sdl) return;
    const engine::Color32 red{220, 20, 30, 255}, blue{10, 40, 230, 255}, green{20, 200, 60, 255};
    auto first = Plain(red);
    EXPECT_EQ(Show(*sdl, *first), red);
    first.reset();  // its scene went: the next picture of its size gets its GPU texture
    auto second = Plain(blue);
    EXPECT_EQ(Show(*sdl, *second), blue);
    // Not drawn for a frame (a closed panel): kept, and still right when drawn again.
    engine::DrawList empty;
    sdl->Present(empty);
    auto third = Plain(green);
    EXPECT_EQ(Show(*sdl, *third), green);
    EXPECT_EQ(Show(*sdl, *second), blue);
    // An edit after the reuse is uploaded as before.
    third->SetPixels32(std::vector<engine::Color32>(size_t(kSide) * kSide, red));
    third->Apply();
    EXPECT_EQ(Show(*sdl, *third), red);
}

TEST(SdlTextureSparesTest, OnlyLargeTexturesAreKeptWithinTheBudgetAndForAShortWhile) {
    static std::vector<int*> destroyed;
    destroyed.clear();
    std::vector<std::unique_ptr<int>> handles;
    auto handle = [&] { return handles.emplace_back(std::make_unique<int>(0)).get(); };
    const uint32_t rgba = 1, rgb = 2;
    const auto gone = [](int* h) { return std::find(destroyed.begin(), destroyed.end(), h) != destroyed.end(); };
    {
        engine::SdlTextureSpares spares([](void* t) { destroyed.push_back(static_cast<int*>(t)); });
        int* small = handle();
        spares.Keep(small, 64, 64, rgba, 0);
        EXPECT_TRUE(gone(small)) << "small textures are not worth keeping";
        EXPECT_EQ(spares.Take(64, 64, rgba), nullptr);
        int* big = handle();
        spares.Keep(big, kSide, kSide, rgba, 0);
        EXPECT_EQ(spares.Take(kSide, kSide - 1, rgba), nullptr) << "another size";
        EXPECT_EQ(spares.Take(kSide, kSide, rgb), nullptr) << "another format";
        EXPECT_EQ(spares.Take(kSide, kSide, rgba), big);
        EXPECT_EQ(spares.Take(kSide, kSide, rgba), nullptr) << "taken once";
        spares.Keep(big, kSide, kSide, rgba, 10);
        spares.Expire(10 + engine::SdlTextureSpares::kFrames);
        EXPECT_EQ(spares.Take(kSide, kSide, rgba), big) << "kept for kFrames";
        spares.Keep(big, kSide, kSide, rgba, 10);
        spares.Expire(11 + engine::SdlTextureSpares::kFrames);
        EXPECT_TRUE(gone(big)) << "then destroyed";
        EXPECT_EQ(spares.Take(kSide, kSide, rgba), nullptr);
        // Over budget the oldest go: budget / 1 MB textures fit, the first of one more does not.
        const int fit = int(engine::SdlTextureSpares::kMaxBytes / (size_t(kSide) * kSide * 4));
        std::vector<int*> kept;
        for (int i = 0; i <= fit; ++i) spares.Keep(kept.emplace_back(handle()), kSide, kSide, rgba, 20);
        EXPECT_TRUE(gone(kept.front()));
        EXPECT_FALSE(gone(kept[1]));
        EXPECT_EQ(spares.Take(kSide, kSide, rgba), kept.back()) << "the newest first";
        destroyed.clear();
    }
    EXPECT_EQ(destroyed.size(), size_t(engine::SdlTextureSpares::kMaxBytes / (size_t(kSide) * kSide * 4)) - 1)
        << "the rest are destroyed with the spares";
}

}  // namespace
