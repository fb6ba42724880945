// The pictures each scene's build is known to take are in the asset tree: a renamed or
// moved picture would otherwise quietly go back to being decoded on the frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/scenes/ScenePictures.h"

namespace {

TEST(ScenePicturesTest, EveryListedPictureIsInTheAssetTree) {
    for (const char* scene : {"Splash", "Selection Scene", "Quillby", "Daubly Scene", "CharacterAnimation"}) {
        const auto files = app::PicturesOfScene(scene);
        EXPECT_FALSE(files.empty()) << scene;
        for (const auto& f : files) EXPECT_TRUE(std::filesystem::is_regular_file(f)) << scene << ": " << f;
    }
    EXPECT_TRUE(app::PicturesOfScene("No Such Scene").empty());
}

}  // namespace
