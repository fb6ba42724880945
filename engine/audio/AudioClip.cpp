// Clip loading: reads the file, hands the bytes to the installed decoder (or the built-in
// WAV and Ogg Vorbis readers) and turns any failure into one log line and an AudioClipLoad reason.
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <mutex>
#include <system_error>

#include "engine/audio/OggVorbisReader.h"
#include "engine/audio/WavReader.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Builds clips from files, memory, raw samples or a function that runs on first need. Load and
// FromMemory meet in Decode, which picks a reader, checks its result and wraps it in a clip;
// failures there pass through Failed. A deferred clip starts empty and is filled once by Resolve,
// which may in turn resolve the clip it is given. The installed decoder is shared by the whole
// program and is read and replaced under decoderMutex.
std::mutex decoderMutex;
std::shared_ptr<AudioDecoder> installedDecoder;

AudioClipLoad Failed(const std::string& what, AudioLoadError error, const std::string& message) {
    AudioClipLoad out;
    out.error = error;
    out.message = "audio clip \"" + what + "\" not loaded (" + ToString(error) + "): " + message;
    Log::Error(out.message);
    return out;
}

// An installed decoder replaces both built-in readers: when it refuses the bytes, they are not
// tried as a fallback.
AudioClipLoad Decode(std::span<const uint8_t> bytes, std::string name, const std::string& what) {
    // This copy keeps the decoder alive until decoding ends, even if another thread installs a
    // different one meanwhile.
    std::shared_ptr<AudioDecoder> decoder = AudioClip::Decoder();
    DecodeFailure failure;
    std::optional<DecodedAudio> decoded;
    if (decoder) {
        decoded = decoder->Decode(bytes, &failure);
    } else if (LooksLikeOgg(bytes)) {
        decoded = ReadOggVorbis(bytes, &failure);
    } else {
        decoded = ReadWav(bytes, &failure);
    }
    if (!decoded) return Failed(what, failure.error, failure.message);
    // Samples are counted over all channels: 100 stereo frames need 200. The max keeps a negative
    // channel count from turning into a huge unsigned number before the check below rejects it.
    size_t expected = size_t(decoded->frames) * size_t(std::max(decoded->channels, 0));
    if (decoded->frequency <= 0 || decoded->channels <= 0 || decoded->frames < 0 ||
        decoded->samples.size() != expected)
        return Failed(what, AudioLoadError::Corrupt, "the decoder returned an inconsistent result");
    AudioClipLoad out;
    out.clip = std::make_shared<AudioClip>(std::move(name), std::move(*decoded));
    return out;
}

}  // namespace

const char* ToString(AudioLoadError error) {
    switch (error) {
        case AudioLoadError::None: return "none";
        case AudioLoadError::Missing: return "missing";
        case AudioLoadError::Unreadable: return "unreadable";
        case AudioLoadError::NotAudio: return "not audio";
        case AudioLoadError::Unsupported: return "unsupported";
        case AudioLoadError::Corrupt: return "corrupt";
    }
    // Reached only by a value outside the enumeration.
    return "?";
}

AudioClip::AudioClip(std::string name, DecodedAudio decoded) : name(std::move(name)), sound(std::move(decoded)) {}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, std::function<std::shared_ptr<AudioClip>()> make) {
    auto clip = std::make_shared<AudioClip>(std::move(name), DecodedAudio{});
    clip->make = std::move(make);
    // Marks the clip as unfilled before anyone else can see it; the first Resolve then calls make.
    clip->resolved.store(false, std::memory_order_release);
    return clip;
}

bool AudioClip::Resolve() const {
    if (!IsResolved()) {
        // Threads arriving together wait here until one has filled the clip. If make throws, the
        // flag stays unused and a later call tries again.
        std::call_once(once, [this] {
            std::shared_ptr<AudioClip> made = make ? make() : nullptr;
            // Frees whatever the function captured, as it is not needed again.
            make = nullptr;
            // A clip that returned itself would wait on its own once flag, so that case is refused
            // first. Resolving the result lets one deferred clip stand on another.
            if (made && made.get() != this && made->Resolve()) {
                // A clip nobody else holds gives up its samples; a shared one is copied.
                sound = made.use_count() == 1 ? std::move(made->sound) : made->sound;
            } else {
                // Failure is final: later calls return false without trying again.
                silent = true;
            }
            // Stored last, with release order, so that a thread reading the flag with acquire
            // order also sees the finished samples.
            resolved.store(true, std::memory_order_release);
        });
    }
    return !silent;
}

AudioClipLoad AudioClip::Load(const std::filesystem::path& file) {
    std::error_code ec;
    // The error code overload reports trouble through the status instead of throwing.
    auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) return Failed(file.string(), AudioLoadError::Missing, "no such file");
    if (std::filesystem::is_directory(status))
        return Failed(file.string(), AudioLoadError::Unreadable, "is a folder");
    std::string error;
    auto bytes = Files::ReadAll(file, &error, uint64_t(1) << 30);
    if (!bytes) return Failed(file.string(), AudioLoadError::Unreadable, error);
    // The clip is named after the file without folder or extension, "door" for "sfx/door.ogg",
    // while messages carry the full path.
    return Decode(*bytes, file.stem().string(), file.string());
}

AudioClipLoad AudioClip::FromMemory(std::span<const uint8_t> bytes, std::string name) {
    // Copied first because name is moved away in the call.
    std::string what = name;
    return Decode(bytes, std::move(name), what);
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, int frequency, int channels,
                                                  std::vector<int16_t> samples) {
    // Bad input gives null without a log line. Testing channels first prevents a division by zero.
    // Five stereo samples are refused, six make three frames, and none at all makes an empty clip.
    if (frequency <= 0 || channels <= 0 || samples.size() % size_t(channels) != 0) return nullptr;
    DecodedAudio d;
    d.frequency = frequency;
    d.channels = channels;
    // Must come before the samples are moved out, as it needs their count.
    d.frames = int64_t(samples.size() / size_t(channels));
    d.samples = std::move(samples);
    return std::make_shared<AudioClip>(std::move(name), std::move(d));
}

// Passing null brings the built-in readers back. Decoding already under way continues with the
// decoder it started with.
void AudioClip::SetDecoder(std::shared_ptr<AudioDecoder> decoder) {
    std::lock_guard lock(decoderMutex);
    installedDecoder = std::move(decoder);
}

std::shared_ptr<AudioDecoder> AudioClip::Decoder() {
    std::lock_guard lock(decoderMutex);
    return installedDecoder;
}

}  // namespace engine
