// Headless audio device: a diff of each frame's voice list against the last, counted.
// No sound, no clock of its own.
#include "engine/backends/headless/HeadlessAudio.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"

namespace engine {

void HeadlessAudioDevice::Mirror(std::span<const AudioVoice> voices) {
    std::vector<uint64_t> now;
    sounding.clear();
    for (const AudioVoice& v : voices) {
        bool seen = std::find(known.begin(), known.end(), v.id) != known.end();
        if (!seen) started.push_back(v.clip->Name());
        if (v.ended) {
            ++ended;
            continue;
        }
        now.push_back(v.id);
        sounding.push_back(v);
    }
    for (uint64_t id : known)
        if (std::find(now.begin(), now.end(), id) == now.end() &&
            std::none_of(voices.begin(), voices.end(), [id](const AudioVoice& v) { return v.id == id; }))
            ++stopped;
    known = std::move(now);
}

}  // namespace engine
