// AudioSystem: a frame system that gathers the voices and mirrors them to the device.
// Leans on AudioSource::CollectVoices for the state and on the device for the sound.
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"

namespace engine {
namespace {

class NoAudioDevice : public AudioDevice {
public:
    const char* Name() const override { return "none"; }
    bool IsSilent() const override { return true; }
    void Mirror(std::span<const AudioVoice>) override {}
};

}  // namespace

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioDevice> dev, FramePhase phase)
    : engine(engine), device(dev ? std::move(dev) : std::make_unique<NoAudioDevice>()) {
    system = engine.AddSystem(phase, [this] { MirrorNow(); });
}

AudioSystem::~AudioSystem() {
    engine.RemoveSystem(system);
    voices.clear();
    device->Mirror(voices);
}

void AudioSystem::MirrorNow() {
    voices.clear();
    AudioSource::CollectVoices(engine, voices);
    device->Mirror(voices);
}

}  // namespace engine
