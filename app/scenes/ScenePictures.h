// Which asset pictures each scene's build takes, and when to have them decoded ahead
// (PictureCache): at the splash for the selection screen, on the chooser's paint and watch
// buttons for the painting and animation scenes, when the loading panel opens elsewhere
// for the way home. Only the asset tree's pictures are fetched ahead: the data folder's
// thumbnails may still be being written when a scene ends.
#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace app {

// The asset pictures the build of `scene` takes, a file once for each take; empty for a
// scene without a list.
std::vector<std::filesystem::path> PicturesOfScene(const std::string& scene);

// Has the pictures of `scenes` decoded ahead, in that order, in place of what was asked for
// before. A scene built twice before the next call is listed twice; the overlay is listed
// for each scene that gets one built with it.
void PrefetchScenePictures(std::initializer_list<const char*> scenes);

// The loading panel has opened: the scenes that can follow the active one are fetched
// ahead (home from painting or the animation, and after the animation's next-character
// button the painting and animation of the next character too). On the selection screen
// the chooser's buttons have done so already.
void PrefetchPicturesAfter(engine::Engine& engine);

}  // namespace app
