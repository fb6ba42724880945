// Pictures decoded on background threads for the scene being built. A scene build asks for
// dozens of PNG files, and decoding them one after the other (with the pixel memory they
// fill) on the frame the scene loads made that frame last several refreshes.
// PrefetchPictures hands the files a build will take to background threads as it begins;
// the build takes the decoded pixels, decoding itself the next one still queued, so the
// pictures are decoded several at a time. Started earlier (while the previous scene
// plays) the next scene's pictures would sit beside the previous scene's in memory.
//
// Every taker gets a texture of its own (pictures are edited by some of their users: wrap
// modes, painted pixels), so the cache shares nothing once a picture is handed out, and
// it keeps a picture only until it was taken as often as it was asked for: what is held
// is what the next scene needs, not what the run has seen. A file taken while it is still
// queued is decoded on the asking thread at once; one being decoded is waited for, the
// asking thread decoding the next queued ones meanwhile; one never asked for ahead is
// decoded on the asking thread as before. The result is the
// same picture whichever thread decoded it.
#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Texture.h"

namespace app {

struct TakenPicture {
    std::shared_ptr<engine::Texture> texture;  // RGBA32, rows bottom-up; null when there is none
    bool missing = false;                      // no such file: no error, callers probe for optional pictures
    std::string error;                         // why a file that exists gave no picture; empty otherwise
};

// The file's picture as a new texture (named after the file), from the decoded ones when
// it was asked for ahead, else decoded now.
TakenPicture TakePicture(const std::filesystem::path& file);

// The files the coming scenes will take, once each time they appear in `files`; decoded
// on background threads in that order. Replaces the previous list: what it asked for and
// this one does not is dropped, so pictures for a scene that did not come are let go.
void PrefetchPictures(const std::vector<std::filesystem::path>& files);

// Ends the background threads (the pictures they are decoding are finished; the rest of
// the queue is dropped, to be decoded where taken). The decoded pictures stay.
void StopPicturePrefetch();

// Drops every decoded picture (after StopPicturePrefetch); for tests.
void ClearPictureCache();

// Pictures decoded and waiting to be taken, and the bytes of their pixels (for checks
// that what is held stays small).
struct HeldPictures {
    size_t count = 0;
    size_t bytes = 0;
};
HeldPictures PicturesHeld();

}  // namespace app
