// The chosen-character holder the program makes: its switch into the painting scene has the
// scene's pictures decoded in the background while the loading panel shows, after the
// tap's own frame, so the build finds every one of them decoded.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

#include "app/scenes/CharacterTemplate.h"
#include "app/scenes/PictureCache.h"
#include "app/scenes/ScenePictures.h"
#include "engine/core/Engine.h"
#include "game/flow/SelectedCharacter.h"

namespace fs = std::filesystem;

TEST(CharacterTemplateTest, SwitchHasThePaintingScenePicturesDecodedBeforeItsBuild) {
    const fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "holder-switch";
    fs::remove_all(dir);
    engine::Engine e({.dataFolder = dir, .randomSeed = 3});
    app::ClearPictureCache();
    std::set<fs::path> pictures;
    for (const fs::path& f : app::PicturesOfScene("Daubly Scene")) pictures.insert(f.lexically_normal());
    ASSERT_FALSE(pictures.empty());

    bool built = false, allDecoded = false;
    e.Scenes().Register("Daubly Scene", 2, [&](engine::Engine&, engine::Scene&) {
        built = true;
        // Frames here pass faster than the decoders run: wait for what was asked for ahead.
        for (int i = 0; i < 1000 && app::PicturesHeld().count < pictures.size(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        allDecoded = app::PicturesHeld().count == pictures.size();
    });
    Quillby::Sketchory::SelectedCharacter* holder = app::MakeHolder(e);
    ASSERT_TRUE(holder->StartDrawingScene());
    e.Tick(1.0 / 60.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(app::PicturesHeld().count, 0u) << "nothing is asked for on the tap's own frame";
    for (int i = 0; i < 120 && !built; ++i) e.Tick(1.0 / 60.0);
    EXPECT_TRUE(built);
    EXPECT_TRUE(allDecoded) << app::PicturesHeld().count << " of " << pictures.size();
    app::ClearPictureCache();
}
