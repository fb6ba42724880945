// The overlay's pictures kept from one build to the next: the n-th take of a file gets the
// texture of the n-th take before, set back to how a fresh picture comes, but only when
// nothing else holds it and it was not applied since; otherwise the file is decoded afresh.
// Takes outside an overlay build (other scenes use the overlay's widgets) keep nothing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/scenes/OverlayPictures.h"

namespace {

std::vector<uint8_t> PixelsOf(const app::TexturePtr& t) {
    auto span = t->GetRawTextureData();
    return {span.begin(), span.end()};
}

TEST(OverlayPicturesTest, ATakeGetsItsTextureOfTheBuildBeforeOnlyWhenNobodyHoldsOrChangedIt) {
    const std::vector<uint8_t> decoded = PixelsOf(app::LoadPicture("UI/tick"));
    ASSERT_FALSE(decoded.empty()) << "the asset tree has UI/tick";
    app::ReleaseOverlayPictures();
    ASSERT_TRUE(app::OverlayPicture("UI/tick"));
    EXPECT_FALSE(app::OverlayPicturesKept()) << "taken outside an overlay build";
    struct Case {
        const char* what;
        std::function<void(app::TexturePtr&)> between;  // done to the first take between the builds
        bool kept;                                      // the second build gets the same texture
        bool heldOn;                                    // the test still holds the first take
    };
    const Case cases[] = {
        {"settings changed, let go", [](app::TexturePtr& t) { t->SetWrapMode(engine::TextureWrapMode::Clamp); t->name = "x"; }, true, false},
        {"still held by a user", [](app::TexturePtr&) {}, false, true},
        {"pixels edited and applied", [](app::TexturePtr& t) { t->SetPixel32(0, 0, {1, 2, 3, 4}); t->Apply(); }, false, false},
    };
    for (const Case& c : cases) {
        app::ReleaseOverlayPictures();
        app::BeginOverlayPictures();
        app::TexturePtr first = app::OverlayPicture("UI/tick"), second = app::OverlayPicture("UI/tick");
        ASSERT_TRUE(first && second);
        ASSERT_NE(first, second) << "each take has a texture of its own";
        app::EndOverlayPictures();
        EXPECT_NE(app::OverlayPicture("UI/tick"), first) << "outside the build";
        EXPECT_TRUE(app::OverlayPicturesKept());
        c.between(first);
        const engine::Texture* firstBefore = first.get();
        const engine::Texture* secondBefore = second.get();
        second.reset();
        app::TexturePtr held = c.heldOn ? first : nullptr;
        first.reset();

        app::BeginOverlayPictures();
        app::TexturePtr again = app::OverlayPicture("UI/tick"), secondAgain = app::OverlayPicture("UI/tick");
        app::EndOverlayPictures();
        ASSERT_TRUE(again && secondAgain) << c.what;
        EXPECT_EQ(again.get() == firstBefore, c.kept) << c.what;
        EXPECT_EQ(secondAgain.get(), secondBefore) << c.what << ": the untouched second take is kept";
        EXPECT_EQ(PixelsOf(again), decoded) << c.what;
        EXPECT_EQ(again->name, "tick") << c.what;
        EXPECT_EQ(again->wrapModeU, engine::TextureWrapMode::Repeat) << c.what;
        EXPECT_EQ(again->wrapModeV, engine::TextureWrapMode::Repeat) << c.what;
    }
    for (int build = 0; build < 2; ++build) {
        app::BeginOverlayPictures();
        EXPECT_EQ(app::OverlayPicture("UI/NoSuchPicture"), nullptr) << "a missing file stays missing";
        app::EndOverlayPictures();
    }
    app::ReleaseOverlayPictures();
    EXPECT_FALSE(app::OverlayPicturesKept());
}

}  // namespace
