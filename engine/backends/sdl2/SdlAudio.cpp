// SDL2_mixer audio: who holds the mixer open (a device for sound, or a decoder on the
// dummy driver), decoding into clip PCM, and the per-frame diff of voices onto channels.
// Leans on SDL's WAV reader and audio streams and on SDL2_mixer's chunk loader.
#include "engine/backends/sdl2/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/OggVorbisReader.h"
#include "engine/audio/WavReader.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr Uint16 kMixerFormat = AUDIO_S16SYS;
constexpr int kDecodeChunkFrames = 1024;
constexpr int kFirstChannels = 16;
// Compressed clips up to this long (most voices) keep their file's own rate and channels,
// a fraction of the mixer format's size; the device converts one the first time it starts
// (about a millisecond a second of sound) and keeps the copy while the clip lives. Longer
// ones (music) are converted once, when decoded, off the frame.
constexpr double kNativeSeconds = 3.0;

// The mixer is one per process. A device opens it on the real driver; a decoder opens it
// on "dummy" only when nobody else has, and gives way when a device arrives.
enum class MixerUse { Closed, Decoding, Playing };
std::mutex mixerMutex;
MixerUse mixerUse = MixerUse::Closed;
int liveDecoders = 0;

bool OpenMixer(const std::string& driver, int chunkFrames, std::string* error) {
    if (!driver.empty()) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
    int initialised = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (!driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initialised != 0) {
        *error = SDL_GetError();
        return false;
    }
    // No allowed changes: SDL converts for the card, the mixer format stays fixed.
    if (Mix_OpenAudioDevice(SdlAudioDevice::kMixerFrequency, kMixerFormat, SdlAudioDevice::kMixerChannels,
                            chunkFrames, nullptr, 0) != 0) {
        *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void CloseMixer() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    mixerUse = MixerUse::Closed;
}

std::optional<DecodedAudio> Fail(DecodeFailure* failure, AudioLoadError error, std::string message) {
    if (failure) *failure = {error, std::move(message)};
    return std::nullopt;
}

// Converts interleaved audio of one format into another with an SDL audio stream.
bool Convert(const void* data, size_t bytes, SDL_AudioFormat fromFormat, int fromChannels, int fromRate,
             SDL_AudioFormat toFormat, int toChannels, int toRate, std::vector<uint8_t>& out) {
    out.clear();
    if (fromFormat == toFormat && fromChannels == toChannels && fromRate == toRate) {
        auto* p = static_cast<const uint8_t*>(data);
        out.assign(p, p + bytes);
        return true;
    }
    SDL_AudioStream* stream =
        SDL_NewAudioStream(fromFormat, Uint8(fromChannels), fromRate, toFormat, Uint8(toChannels), toRate);
    if (!stream) return false;
    bool ok = bytes == 0 || SDL_AudioStreamPut(stream, data, int(bytes)) == 0;
    // SDL's resampler holds back its last few milliseconds even at a flush: a tenth of a
    // second of silence behind the sound pushes them out, and the result is cut back to the
    // sound's own length.
    const size_t fromFrame = size_t(SDL_AUDIO_BITSIZE(fromFormat) / 8) * size_t(fromChannels);
    const size_t toFrame = size_t(SDL_AUDIO_BITSIZE(toFormat) / 8) * size_t(toChannels);
    const bool resampled = fromRate != toRate && fromFrame > 0;
    if (ok && resampled && bytes > 0) {
        const std::vector<uint8_t> silence(fromFrame * size_t(fromRate / 10 + 1), 0);  // signed formats: 0 is silence
        ok = SDL_AudioStreamPut(stream, silence.data(), int(silence.size())) == 0;
    }
    ok = ok && SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        out.resize(size_t(SDL_AudioStreamAvailable(stream)));
        int got = out.empty() ? 0 : SDL_AudioStreamGet(stream, out.data(), int(out.size()));
        ok = got >= 0;
        out.resize(ok ? size_t(got) : 0);
    }
    if (ok && resampled) {
        const size_t frames = bytes / fromFrame;
        const size_t wanted = (frames * size_t(toRate) + size_t(fromRate) / 2) / size_t(fromRate) * toFrame;
        if (out.size() > wanted) out.resize(wanted);
    }
    SDL_FreeAudioStream(stream);
    return ok;
}

DecodedAudio FromS16(const std::vector<uint8_t>& bytes, int frequency, int channels) {
    DecodedAudio d;
    d.frequency = frequency;
    d.channels = channels;
    d.frames = int64_t(bytes.size() / (2 * size_t(channels)));
    d.samples.resize(size_t(d.frames) * size_t(channels));
    std::memcpy(d.samples.data(), bytes.data(), d.samples.size() * 2);
    return d;
}

std::optional<DecodedAudio> DecodeWav(std::span<const uint8_t> bytes, DecodeFailure* failure) {
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1, &spec, &buffer, &length)) {
        std::string why = SDL_GetError();
        bool unsupported = why.find("nknown") != std::string::npos || why.find("nsupported") != std::string::npos;
        return Fail(failure, unsupported ? AudioLoadError::Unsupported : AudioLoadError::Corrupt, "WAV: " + why);
    }
    std::vector<uint8_t> s16;
    bool ok = true;
    if (spec.format == AUDIO_U8 || spec.format == AUDIO_S8) {
        // By hand: SDL's conversion goes through floats and lands one step off now and
        // then; this way 8-bit files decode exactly as the built-in reader does.
        s16.resize(size_t(length) * 2);
        for (Uint32 i = 0; i < length; ++i) {
            int v = spec.format == AUDIO_U8 ? int(buffer[i]) - 128 : int(int8_t(buffer[i]));
            int16_t w = int16_t(v * 256);
            std::memcpy(s16.data() + 2 * size_t(i), &w, 2);
        }
    } else {
        ok = Convert(buffer, length, spec.format, spec.channels, spec.freq, kMixerFormat, spec.channels, spec.freq,
                     s16);
    }
    SDL_FreeWAV(buffer);
    if (!ok) return Fail(failure, AudioLoadError::Unsupported, std::string("WAV conversion: ") + SDL_GetError());
    return FromS16(s16, spec.freq, spec.channels);
}

std::optional<DecodedAudio> DecodeWithMixer(std::span<const uint8_t> bytes, DecodeFailure* failure) {
    std::lock_guard lock(mixerMutex);
    if (mixerUse == MixerUse::Closed) {
        std::string error;
        if (!OpenMixer("dummy", kDecodeChunkFrames, &error))
            return Fail(failure, AudioLoadError::Unsupported, "no mixer to decode with: " + error);
        mixerUse = MixerUse::Decoding;
    }
    Mix_Init(MIX_INIT_OGG);
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!chunk) {
        bool known = LooksLikeOgg(bytes);
        return Fail(failure, known ? AudioLoadError::Corrupt : AudioLoadError::NotAudio,
                    std::string(known ? "OGG: " : "") + Mix_GetError());
    }
    std::vector<uint8_t> pcm(chunk->abuf, chunk->abuf + chunk->alen);
    Mix_FreeChunk(chunk);
    return FromS16(pcm, SdlAudioDevice::kMixerFrequency, SdlAudioDevice::kMixerChannels);
}

}  // namespace

// ---------------------------------------------------------------- decoder

SdlAudioDecoder::SdlAudioDecoder() {
    // Strict like the built-in reader: a data chunk cut short is an error, not fewer frames.
    SDL_SetHintWithPriority(SDL_HINT_WAVE_TRUNCATION, "strict", SDL_HINT_NORMAL);
    std::lock_guard lock(mixerMutex);
    ++liveDecoders;
}

SdlAudioDecoder::~SdlAudioDecoder() {
    std::lock_guard lock(mixerMutex);
    if (--liveDecoders == 0 && mixerUse == MixerUse::Decoding) CloseMixer();
}

std::optional<DecodedAudio> SdlAudioDecoder::Decode(std::span<const uint8_t> bytes, DecodeFailure* failure) {
    if (bytes.size() > size_t(INT32_MAX)) return Fail(failure, AudioLoadError::Unsupported, "file too large");
    if (LooksLikeWav(bytes)) return DecodeWav(bytes, failure);
    if (LooksLikeOgg(bytes))
        if (auto native = ReadOggVorbis(bytes, nullptr)) {
            if (native->frames <= kNativeSeconds * native->frequency) return native;
            // Music goes to the mixer's format here with an SDL audio stream, not through the
            // mixer's loader: that one holds the audio device's lock for the whole decode, and
            // the frame that starts a sound meanwhile (the splash's music on the first frame,
            // while the other music decodes) waited for it.
            std::vector<uint8_t> pcm;
            if (Convert(native->samples.data(), native->samples.size() * sizeof(int16_t), kMixerFormat, native->channels,
                        native->frequency, kMixerFormat, SdlAudioDevice::kMixerChannels, SdlAudioDevice::kMixerFrequency,
                        pcm))
                return FromS16(pcm, SdlAudioDevice::kMixerFrequency, SdlAudioDevice::kMixerChannels);
        }
    return DecodeWithMixer(bytes, failure);  // also names what is wrong with an Ogg the reader refused
}

void SdlAudioDecoder::ThreadEnding() { SDL_TLSCleanup(); }

// ---------------------------------------------------------------- device

struct SdlAudioDevice::State {
    bool open = false;
    std::string error;
    struct Channel {
        uint64_t voice = 0;          // 0: no voice
        Mix_Chunk* chunk = nullptr;  // what it plays (or played, while draining)
        bool draining = false;       // the voice ended; its tail may still sound
        int volume = -1;
        bool paused = false;
    };
    std::vector<Channel> channels;
    std::unordered_map<uint64_t, int> channelOf;  // voice id -> channel
    struct Converted {
        std::weak_ptr<AudioClip> clip;
        // A clip already in the mixer format is played from its own samples, not a copy:
        // held here while its chunk lives, and let go once nobody else holds it.
        std::shared_ptr<const AudioClip> held;
        std::vector<uint8_t> pcm;  // otherwise the mixer-format copy the chunk points into
        Mix_Chunk* chunk = nullptr;
        bool Unwanted() const { return held ? held.use_count() == 1 : clip.expired(); }
    };
    std::unordered_map<const AudioClip*, Converted> chunks;

    bool Busy(int ch) const {
        const Channel& c = channels[size_t(ch)];
        return c.voice != 0 || (c.draining && Mix_Playing(ch));
    }
    int FreeChannel() {
        for (size_t i = 0; i < channels.size(); ++i)
            if (!Busy(int(i))) return int(i);
        int grown = int(std::max<size_t>(channels.size() * 2, kFirstChannels));
        int before = int(channels.size());
        channels.resize(size_t(Mix_AllocateChannels(grown)));
        return int(channels.size()) > before ? before : -1;
    }
    Mix_Chunk* ChunkFor(const std::shared_ptr<AudioClip>& clip) {
        auto it = chunks.find(clip.get());
        if (it != chunks.end() && it->second.clip.lock() == clip) return it->second.chunk;
        if (it != chunks.end()) Release(it);
        Converted c;
        c.clip = clip;
        auto samples = clip->Samples();
        if (clip->Channels() == kMixerChannels && clip->Frequency() == kMixerFrequency) {
            if (samples.empty()) return nullptr;
            c.held = clip;
            // The mixer only reads a chunk's buffer.
            c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples.data())),
                                        Uint32(samples.size_bytes()));
        } else {
            if (!Convert(samples.data(), samples.size_bytes(), kMixerFormat, clip->Channels(), clip->Frequency(),
                         kMixerFormat, kMixerChannels, kMixerFrequency, c.pcm) ||
                c.pcm.empty())
                return nullptr;
            c.chunk = Mix_QuickLoad_RAW(c.pcm.data(), Uint32(c.pcm.size()));
        }
        if (!c.chunk) return nullptr;
        Mix_Chunk* chunk = c.chunk;
        chunks.emplace(clip.get(), std::move(c));
        return chunk;
    }
    void Release(std::unordered_map<const AudioClip*, Converted>::iterator it) {
        for (Channel& ch : channels)
            if (ch.chunk == it->second.chunk) ch = Channel{};
        Mix_FreeChunk(it->second.chunk);  // halts any channel still playing it
        chunks.erase(it);
    }
    void ReleaseUnused() {
        for (auto it = chunks.begin(); it != chunks.end();) {
            bool used = false;
            for (size_t i = 0; i < channels.size() && !used; ++i)
                used = channels[i].chunk == it->second.chunk && Busy(int(i));
            if (!used && it->second.Unwanted()) {
                auto next = std::next(it);
                Release(it);
                it = next;
            } else {
                ++it;
            }
        }
    }
};

SdlAudioDevice::SdlAudioDevice() : state(std::make_unique<State>()) {}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(const Options& options) {
    auto device = std::unique_ptr<SdlAudioDevice>(new SdlAudioDevice());
    State& s = *device->state;
    std::lock_guard lock(mixerMutex);
    if (mixerUse == MixerUse::Decoding) CloseMixer();
    if (mixerUse == MixerUse::Playing) {
        s.error = "another audio device already holds the mixer";
    } else if (OpenMixer(options.driver, std::max(options.chunkFrames, 64), &s.error)) {
        s.open = true;
        mixerUse = MixerUse::Playing;
        s.channels.resize(size_t(Mix_AllocateChannels(kFirstChannels)));
        Log::Info(std::string("audio open, driver ") + SDL_GetCurrentAudioDriver());
        return device;
    }
    Log::Warning("audio device unavailable (" + s.error + "): the game runs silent");
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (!state->open) return;
    std::lock_guard lock(mixerMutex);
    Mix_HaltChannel(-1);
    for (auto& [clip, c] : state->chunks) Mix_FreeChunk(c.chunk);
    state->chunks.clear();
    CloseMixer();
}

bool SdlAudioDevice::IsSilent() const { return !state->open; }

const std::string& SdlAudioDevice::OpenError() const { return state->error; }

std::string SdlAudioDevice::DriverName() const {
    const char* d = state->open ? SDL_GetCurrentAudioDriver() : nullptr;
    return d ? d : "";
}

void SdlAudioDevice::Mirror(std::span<const AudioVoice> voices) {
    State& s = *state;
    if (!s.open) return;
    // Stopped voices: listed last frame, missing now.
    for (auto it = s.channelOf.begin(); it != s.channelOf.end();) {
        uint64_t id = it->first;
        bool listed = std::any_of(voices.begin(), voices.end(), [id](const AudioVoice& v) { return v.id == id; });
        if (listed) {
            ++it;
            continue;
        }
        Mix_HaltChannel(it->second);
        s.channels[size_t(it->second)] = State::Channel{};
        it = s.channelOf.erase(it);
    }
    for (const AudioVoice& v : voices) {
        auto known = s.channelOf.find(v.id);
        int volume = int(std::lround(std::clamp(v.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
        if (v.ended) {
            if (known != s.channelOf.end()) {
                State::Channel& c = s.channels[size_t(known->second)];
                c.voice = 0;
                c.draining = true;
                s.channelOf.erase(known);
            }
            continue;
        }
        int ch = -1;
        if (known != s.channelOf.end()) {
            ch = known->second;
        } else {
            Mix_Chunk* chunk = s.ChunkFor(v.clip);
            if (!chunk) continue;
            ch = s.FreeChannel();
            if (ch < 0) continue;
            Mix_Volume(ch, volume);
            if (Mix_PlayChannel(ch, chunk, v.loop ? -1 : 0) < 0) continue;
            s.channels[size_t(ch)] = State::Channel{v.id, chunk, false, volume, false};
            s.channelOf[v.id] = ch;
        }
        State::Channel& c = s.channels[size_t(ch)];
        if (c.volume != volume) Mix_Volume(ch, volume);
        c.volume = volume;
        if (c.paused != v.paused) v.paused ? Mix_Pause(ch) : Mix_Resume(ch);
        c.paused = v.paused;
    }
    s.ReleaseUnused();
}

int SdlAudioDevice::SoundingChannels() const { return state->open ? Mix_Playing(-1) : 0; }

int SdlAudioDevice::ChannelVolume(uint64_t voiceId) const {
    auto it = state->channelOf.find(voiceId);
    return it == state->channelOf.end() ? -1 : Mix_Volume(it->second, -1);
}

bool SdlAudioDevice::ChannelPaused(uint64_t voiceId) const {
    auto it = state->channelOf.find(voiceId);
    return it != state->channelOf.end() && Mix_Paused(it->second);
}

}  // namespace engine
