/*
 * Turns a scene's name into the list of PNG paths its build will take, and passes that list to
 * PictureCache for decoding ahead. The lists pair a path below the asset tree with a count; two
 * are constant, while the others are put together on request from name tables, the selection pages
 * or the files on disk. PicturesOfScene picks one and repeats a path once per take, and both
 * prefetch functions join such lists into a single request, because a new request replaces the one
 * before.
 */
#include "app/scenes/ScenePictures.h"

#include <cstdio>
#include <utility>

#include "app/scenes/OverlayPictures.h"
#include "app/scenes/OverlayScene.h"
#include "app/scenes/PaintingPictureNames.h"
#include "app/scenes/PictureCache.h"
#include "app/scenes/SceneAssets.h"
#include "app/scenes/SelectionScene.h"
#include "engine/core/Engine.h"

namespace app {
namespace fs = std::filesystem;

namespace {
// A picture and how many times one build takes it (each taker edits a texture of its own).
using Takes = std::vector<std::pair<std::string, int>>;

// The counts must match what the build takes. With 25 for Tab-UnSelected the file is decoded once,
// 24 takers get copies and the last gets the pixels themselves. A 26th take would decode the file
// again on the asking thread; a count too high keeps the pixels held until a later request drops
// them.
const Takes kOverlay = {
    {"UI/Loading/Panel", 1}, {"UI/Loading/Spinner", 1}, {"UI/Buttons/Settings", 1}, {"UI/Panel", 2},
    {"UI/Buttons/Close", 2}, {"UI/Tab Button/Tab-Selected", 3}, {"UI/Tab Button/Tab-UnSelected", 25},
    {"UI/Toggle Button/button-on", 1}, {"UI/Toggle Button/knob", 3}, {"UI/tick", 2}, {"UI/Toggle Button/False", 1},
    {"UI/Stars/Off", 6}, {"UI/Stars/On", 1}, {"UI/Privacy/Panel", 1}, {"UI/Privacy/Shield", 1},
    {"UI/ParentalGate/Panel", 1}, {"UI/ParentalGate/AnswerBox", 1}, {"UI/ParentalGate/Button", 10},
};

Takes Painting() {
    Takes t = {{"Brushes/Crayon", 1}, {"Brushes/Confetti", 1}};
    for (const char* p : kPatternNames) t.push_back({std::string("Patterns/") + p, 1});
    t.push_back({"Patterns/Rainbow", 1});
    for (const char* s : kStickerNames)
        t.push_back({std::string("Stickers/") + s, 1});
    for (const char* u : {"Gradients/RadialFill", "UI/Buttons/Home", "UI/Buttons/Back", "UI/Buttons/Next", "UI/Hand"})
        t.push_back({u, 1});
    t.push_back({"UI/Highlighter", 6});
    t.push_back({"UI/Colors/Multi", 2});
    for (const char* c : kColourOrder)
        t.push_back({std::string("UI/Colors/") + c, 3});
    for (const char* p : kPatternNames) t.push_back({std::string("Patterns/Thumbs/") + p, 1});
    t.push_back({"Patterns/Thumbs/Rainbow", 1});
    for (const char* tool : kToolNames) t.push_back({std::string("UI/Tools/") + tool, 1});
    t.push_back({"UI/Tools/RainbowBucket", 1});
    t.push_back({"UI/Tools/Undo", 1});
    return t;
}

const Takes kAnimation = {{"UI/Buttons/Home", 1}, {"UI/Buttons/NextCharacter", 1}, {"UI/Stars/On", 4},
                          {"UI/Buttons/Replay", 1}, {"UI/Hand", 2}, {"UI/Buttons/Keepsake", 1}, {"UI/tick", 1}};

Takes Splash() {
    Takes t = {{"Backgrounds/Splash", 1}};
    std::error_code ec;
    // Stopping below 100 keeps the frame number at two digits. With Frame00 to Frame11 present and
    // Frame12 absent, twelve frames are listed, even if Frame13 exists.
    for (int i = 0; i < 100; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "Splash/Frame%02d", i);
        if (!fs::exists(Assets() / (std::string(name) + ".png"), ec)) break;  // the splash stops at the first gap too
        t.push_back({name, 1});
    }
    return t;
}

Takes Selection() {
    Takes t = {{"Backgrounds/Selection", 1}, {"UI/Tiles/Background", 1}, {"UI/Tiles/Frame", 1}, {"UI/tick", 1}};
    for (const PageData& page : ReadPages()) {
        t.push_back({"UI/Categories/" + page.CategroyName, 1});
        // An empty thumbnail is skipped, since it would turn into the path ".png" in the asset
        // root. Tiles sharing a thumbnail add one take apiece.
        for (const TileData& tile : page.tiles)
            if (!tile.thumbnail.empty()) t.push_back({tile.thumbnail, 1});
    }
    for (const char* u : {"UI/Arrows/Left", "UI/Arrows/Right", "UI/Tab Button/Tab-UnSelected", "UI/Panel",
                          "UI/Buttons/Paint", "UI/Buttons/Watch", "UI/Buttons/Close"})
        t.push_back({u, 1});
    return t;
}
}  // namespace

std::vector<fs::path> PicturesOfScene(const std::string& scene) {
    Takes takes;
    if (scene == "Splash") takes = Splash();
    else if (scene == "Selection Scene") takes = Selection();
    else if (scene == kOverlaySceneName) takes = kOverlay;
    else if (scene == "Daubly Scene") takes = Painting();
    else if (scene == "CharacterAnimation") takes = kAnimation;
    std::vector<fs::path> files;
    const fs::path root = Assets();
    // Repeats are how the count reaches the cache, which tallies equal paths but queues the file
    // once.
    for (const auto& [relative, count] : takes)
        for (int i = 0; i < count; ++i) files.push_back(root / (relative + ".png"));
    return files;
}

void PrefetchScenePictures(std::initializer_list<const char*> scenes) {
    std::vector<fs::path> files;
    for (const char* scene : scenes) {
        std::vector<fs::path> more = PicturesOfScene(scene);
        files.insert(files.end(), more.begin(), more.end());
    }
    PrefetchPictures(files);
}

void PrefetchPicturesWhenScenesBuild(engine::Engine& engine) {
    engine.Scenes().sceneBuilding.Join([&engine](const std::string& scene) {
        // Once built, the overlay keeps its pictures for its next build: nothing to decode
        // for it, and what the scene before it left untaken is let go all the same.
        const bool overlayKept = OverlayPicturesKept();
        std::vector<fs::path> files = PicturesOfScene(scene);
        // The two cases differ: an empty request still goes out for a kept overlay and drops what
        // the cache holds, while a scene without a list returns early and leaves the cache
        // untouched.
        if (scene == kOverlaySceneName && overlayKept) files.clear();
        else if (files.empty()) return;
        // A scene that replaces the others gets a new overlay on the next frame: its
        // pictures decode meanwhile, beside this build's.
        const bool overlayFollows = !overlayKept && scene != kOverlaySceneName && scene != "Splash" &&
                                    !engine.Scenes().GetSceneByName(kOverlaySceneName);
        // The overlay's files go last, so the scene's own are queued first. Shared files add up:
        // UI/Panel is taken once by the selection screen and twice by the overlay, so three copies
        // are asked for.
        if (overlayFollows) {
            std::vector<fs::path> overlay = PicturesOfScene(kOverlaySceneName);
            files.insert(files.end(), overlay.begin(), overlay.end());
        }
        PrefetchPictures(files);
    });
}

}  // namespace app
