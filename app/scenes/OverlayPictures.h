// The overlay's pictures, kept from one build of the overlay to the next. The overlay is
// built anew after every scene switch and takes the same twenty-odd megabytes of pictures
// each time; decoding them again (and, in a window, uploading them again) lengthened the
// frame after every switch. Not a general cache: only the overlay's builders take from it.
// Leans on SceneAssets' LoadPicture for what it does not hold.
//
// Each take still gets a texture of its own, as LoadPicture gives it: the n-th take of a
// file in one build gets the texture the n-th take of that file had in the build before,
// when nothing else holds it any more and it was not applied again since (a texture
// someone edited is let go and the file decoded afresh). Its settings (name, filter,
// wrap modes) are put back to those of a fresh picture.
#pragma once
#include <string>

#include "app/scenes/SceneAssets.h"

namespace engine {
class Engine;
}

namespace app {

// Bracket a build of the overlay: the takes are counted from the first again. Outside
// them (the overlay's widgets serve other scenes too) OverlayPicture is LoadPicture.
void BeginOverlayPictures();
void EndOverlayPictures();
// The picture for the overlay: the one kept from the previous build, else LoadPicture's.
TexturePtr OverlayPicture(const std::string& relative);
// True once a build has filled the keep: the next build decodes nothing, so there is
// nothing to decode ahead for it.
bool OverlayPicturesKept();
// Lets the kept pictures go (the engine quits; tests).
void ReleaseOverlayPictures();

}  // namespace app
