// Headless audio device: plays nothing and keeps the engine's timing untouched (the
// engine owns it). It remembers what it was asked to sound so that tests and scripted
// runs can see which clips were heard, for how long and at what volume.
//   Implemented: [X] voice table per frame  [X] start, stop and end counts  [X] a log of starts
//   Missing:     [ ] rendering the mix to a file
#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class HeadlessAudioDevice : public AudioDevice {
public:
    const char* Name() const override { return "headless"; }
    bool IsSilent() const override { return true; }
    void Mirror(std::span<const AudioVoice> voices) override;

    const std::vector<AudioVoice>& Sounding() const { return sounding; }  // this frame's, ended ones left out
    // Clip names in the order their voices first appeared (one entry per Play / PlayOneShot).
    const std::vector<std::string>& StartedClips() const { return started; }
    int Stopped() const { return stopped; }  // voices cut off before their end
    int Ended() const { return ended; }      // voices that ran to their end

private:
    std::vector<AudioVoice> sounding;
    std::vector<uint64_t> known;  // ids of voices seen last frame, still sounding
    std::vector<std::string> started;
    int stopped = 0;
    int ended = 0;
};

}  // namespace engine
