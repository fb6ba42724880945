// Which asset pictures each scene's build takes, so that PictureCache decodes them on
// background threads while the build runs. Only the asset tree's pictures are listed: the
// data folder's thumbnails may still be being written when a scene ends.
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

// Has the pictures of `scenes` decoded on background threads, in that order, in place of
// what was asked for before.
void PrefetchScenePictures(std::initializer_list<const char*> scenes);

// From now on each scene's pictures start decoding on background threads as its build
// begins, after the scenes it replaces are gone: the builder takes them decoded, several
// decoded at once, and nothing is held beside the scene that goes.
void PrefetchPicturesWhenScenesBuild(engine::Engine& engine);

}  // namespace app
