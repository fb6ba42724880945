// The frame system that drives an AudioDevice: once per frame (LateUpdate by default,
// after components and tweens have set this frame's volumes) it collects every source's
// voices and hands them to the device. Owns the device. Not needed for timing: sources
// keep time without it; it only makes them heard.
//
//   engine::AudioSystem audio(engine, engine::SdlAudioDevice::Open());  // after the Engine,
//   ...                                                                 // so it goes first
#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Engine.h"

namespace engine {

class AudioSystem {
public:
    // A null device becomes a silent one. Declare it after the Engine it drives: it must
    // be destroyed first (it removes its frame system and silences the device).
    AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> device, FramePhase phase = FramePhase::LateUpdate);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioDevice& Device() const { return *device; }
    void MirrorNow();                                       // what the frame system runs
    const std::vector<AudioVoice>& LastVoices() const { return voices; }  // as handed over last

private:
    Engine& engine;
    std::unique_ptr<AudioDevice> device;
    Engine::SystemId system = 0;
    std::vector<AudioVoice> voices;
};

}  // namespace engine
