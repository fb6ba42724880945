// Decoded sound clips, each file decoded once per run and kept: every scene asks for the
// same voices and effects again, and decoding them on the frame a scene loads made that
// frame last a tenth of a second or more. A scene takes its clips undecoded (AskClip): each
// is decoded when first played, on the playing thread, unless PrefetchClips' background
// thread (started while the splash plays) has decoded it already or is decoding it (then
// the player waits for that one clip).
#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace app {

// The file's clip, decoded now if it is not yet (null when the file is missing or cannot
// be decoded; that is kept too, so a broken file is reported once).
std::shared_ptr<engine::AudioClip> CachedClip(const std::filesystem::path& file);
// The file's clip at once, decoded or not (null when the file is missing): it is decoded
// when first played or measured. A file that cannot be decoded gives a silent clip.
std::shared_ptr<engine::AudioClip> AskClip(const std::filesystem::path& file);

// Queues files for the background thread, in order; files already cached or queued are skipped.
void PrefetchClips(const std::vector<std::filesystem::path>& files);

// Ends the background thread: the clip it is decoding is finished, the rest of the queue
// is dropped (those are decoded where first needed). Call before the audio decoder is
// uninstalled. The cache itself stays.
void StopClipPrefetch();

// Forgets every cached clip (after StopClipPrefetch); for tests.
void ClearClipCache();

}  // namespace app
