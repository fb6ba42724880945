// The loading panel opened over the animation scene (the next character, in the journey)
// has the selection screen's pictures decoded before that screen is built; opened over the
// selection screen (a tile tapped) it leaves them alone, so nothing of the selection
// screen is held while the painting scene plays.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"
#include "app/scenes/PictureCache.h"
#include "engine/core/Engine.h"

namespace fs = std::filesystem;

TEST(OverlayLoadingPanelTest, TheSelectionScreensPicturesDecodeWhileThePanelCoversTheAnimationScene) {
    const fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "loading-panel";
    fs::remove_all(dir);
    app::Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.scriptFile = (fs::path(SKETCHORY_TEST_SOURCE_DIR) / ".." / "docs" / "journey.txt").string();
    const size_t background = size_t(1920) * 1080 * 4;  // Backgrounds/Selection, the largest of them
    std::string last;
    int sceneFrames = 0;
    size_t mostWhilePainting = 0, heldBeforeSelection = 0;
    bool sawAnimation = false;
    o.afterFrame = [&](engine::Engine& e, int) {
        engine::Scene* active = e.Scenes().ActiveScene();
        const std::string name = active ? active->Name() : "";
        sceneFrames = name == last ? sceneFrames + 1 : 0;
        if (name == "Selection Scene" && last == "CharacterAnimation") sawAnimation = true;
        last = name;
        const size_t held = app::PicturesHeld().bytes;
        // Settled into the painting scene: its own pictures taken.
        if (name == "Daubly Scene" && sceneFrames > 30 && !sawAnimation) mostWhilePainting = std::max(mostWhilePainting, held);
        if (name == "CharacterAnimation") heldBeforeSelection = held;  // the last animation frame's, in the end
    };
    testing::internal::CaptureStdout();
    ASSERT_EQ(app::RunGame(o), 0);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(sawAnimation) << "the journey goes from the animation scene to the selection screen";
    EXPECT_LT(mostWhilePainting, background) << "the selection screen's pictures are not held beside the painting scene";
    EXPECT_GT(heldBeforeSelection, 0u) << "decoded while the panel covered the animation scene";
}
