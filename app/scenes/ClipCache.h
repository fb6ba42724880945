// Decoded sound clips, each file decoded once per run and kept: every scene asks for the
// same voices and effects again, and decoding them on the frame a scene loads made that
// frame last a tenth of a second or more. PrefetchClips decodes files on one background
// thread (started while the splash plays), so the scenes that follow find them ready.
// A file asked for while it is still queued is decoded on the asking thread at once; one
// the background thread is decoding is waited for.
#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace app {

// The file's clip: from the cache, or decoded now (null when the file is missing or cannot
// be decoded; that is kept too, so a broken file is reported once).
std::shared_ptr<engine::AudioClip> CachedClip(const std::filesystem::path& file);

// Queues files for the background thread, in order; files already cached or queued are skipped.
void PrefetchClips(const std::vector<std::filesystem::path>& files);

// Ends the background thread: the clip it is decoding is finished, the rest of the queue
// is dropped (a later CachedClip decodes them where asked). Call before the audio decoder
// is uninstalled. The cache itself stays.
void StopClipPrefetch();

// Forgets every cached clip (after StopClipPrefetch); for tests.
void ClearClipCache();

}  // namespace app
