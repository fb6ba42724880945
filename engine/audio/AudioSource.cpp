// AudioSource: playback state on the engine's real clock, and the process-wide list of
// sources with something sounding, which CollectVoices walks once per frame. Positions
// are counted in whole sample frames so that a sum of frame steps landing on a clip's
// end counts as the end, whatever the rounding of the double clock.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// Keeps playback as start times, not running counters: Play and PlayOneShot stamp a Voice with the
// current real time and list the source in `sounding`, and position and end are worked out from
// that stamp on demand. Once per frame CollectVoices has each listed source of the engine Gather
// its voices, then unlists sources left with none. Gather also forgets voices that ran out, so
// until it runs an ended voice is still stored and the queries must test for the end themselves.
std::atomic<uint64_t> lastVoiceId{0};
std::vector<AudioSource*> sounding;  // main thread only, like every component

// Ids start at 1 and rise in the order voices start, which the sort in CollectVoices relies on.
uint64_t NextVoiceId() { return ++lastVoiceId; }

}  // namespace

AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other), clip(other.clip), volume(other.volume), loop(other.loop), mute(other.mute) {}

// `sounding` holds raw pointers, so a source must leave it before it dies or the next
// CollectVoices would follow a dangling one.
AudioSource::~AudioSource() { std::erase(sounding, this); }

// ---------------------------------------------------------------- settings

void AudioSource::SetClip(std::shared_ptr<AudioClip> newClip) {
    // Setting the clip already in place must not cut it off. One-shots hold their own clip
    // pointers and play on either way.
    if (newClip == clip) return;
    main.reset();
    paused = false;
    clip = std::move(newClip);
}

// NaN is caught first because std::clamp would pass it through.
void AudioSource::SetVolume(float value) { volume = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

void AudioSource::SetLoop(bool on) {
    if (on == loop) return;
    // A main clip that ran out but is not yet gathered must go first, or turning looping on would
    // revive it.
    DropEndedMain();
    if (main && loop) {
        // Rebase on the current pass so that it ends at this pass's end, not at once.
        double now = paused ? pausedAt : Now();
        // A 2 s clip looping since 10 is at position 1 when now is 15, so start becomes 14 and it
        // ends at 16. With the old start, 5 s elapsed would already count as ended.
        main->start = now - Position(*main, true, now);
    }
    loop = on;
}

void AudioSource::SetMute(bool on) { mute = on; }

// ---------------------------------------------------------------- playback

void AudioSource::Play() {
    if (!CanPlay()) return;
    main.reset();
    paused = false;
    if (!clip) return;
    // The new id makes a restart a new voice to the device, which silences the old id because it
    // is no longer listed.
    main = Voice{NextVoiceId(), clip, 1.0f, Now()};
    Register();
}

void AudioSource::Stop() {
    main.reset();
    paused = false;
    oneShots.clear();
    std::erase(sounding, this);
}

void AudioSource::Pause() {
    DropEndedMain();
    // A second Pause keeps the first `pausedAt`, so the held position does not move.
    if (!main || paused) return;
    paused = true;
    pausedAt = Now();
}

void AudioSource::UnPause() {
    if (!main || !paused) return;
    // Moves the start by the time spent paused: started at 10, paused at 13, resumed at 20 gives
    // start 17, still 3 s in.
    main->start += Now() - pausedAt;
    paused = false;
}

bool AudioSource::IsPlaying() const { return main && !paused && !Ended(*main, loop, Now()); }

bool AudioSource::IsPaused() const { return main && paused; }

double AudioSource::Time() const {
    if (!main) return 0.0;
    double now = paused ? pausedAt : Now();
    return Ended(*main, loop, now) ? 0.0 : Position(*main, loop, now);
}

double AudioSource::ClipLength() const { return clip ? clip->Length() : 0.0; }

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> effect, float volumeScale) {
    if (!CanPlay() || !effect) return;
    // The scale has no upper limit here; Gather caps the product with the source's volume at 1.
    float scale = std::isnan(volumeScale) ? 0.0f : std::max(volumeScale, 0.0f);
    oneShots.push_back(Voice{NextVoiceId(), std::move(effect), scale, Now()});
    Register();
}

int AudioSource::OneShotsPlaying() const {
    double now = Now();
    return int(std::count_if(oneShots.begin(), oneShots.end(), [&](const Voice& v) { return !Ended(v, false, now); }));
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

// ---------------------------------------------------------------- timing

double AudioSource::Now() const { return GetEngine().Time().realTime; }

bool AudioSource::CanPlay() {
    if (!GetObject().IsTemplate() && IsActiveAndEnabled()) return true;
    if (!warnedDisabled) {
        warnedDisabled = true;
        Log::Warning("audio source on \"" + GetObject().name + "\" is disabled or inactive: nothing played");
    }
    return false;
}

int64_t AudioSource::ElapsedFrames(const Voice& v, double now) const {
    // Rounds to the nearest frame: at 44100 Hz, 0.9999999 s gives 44099.996, hence 44100, and a
    // one-second clip has ended.
    long long frames = std::llround((now - v.start) * v.clip->Frequency());
    return frames > 0 ? int64_t(frames) : 0;
}

bool AudioSource::Ended(const Voice& v, bool looping, double now) const {
    int64_t length = v.clip->SampleFrames();
    // An empty clip has ended even when looping. Asking for the length makes a deferred clip's
    // sound, so the first check can take as long as a load.
    if (length <= 0) return true;
    return !looping && ElapsedFrames(v, now) >= length;
}

double AudioSource::Position(const Voice& v, bool looping, double now) const {
    int64_t length = v.clip->SampleFrames();
    if (length <= 0) return 0.0;
    int64_t at = ElapsedFrames(v, now);
    // In a 100-frame clip, frame 250 is 50 when looping and 100 when not.
    at = looping ? at % length : std::min(at, length);
    return double(at) / v.clip->Frequency();
}

void AudioSource::DropEndedMain() {
    // Judged at `pausedAt` while paused, so a held clip does not run out as the clock goes on.
    if (main && Ended(*main, loop, paused ? pausedAt : Now())) {
        main.reset();
        paused = false;
    }
}

// ---------------------------------------------------------------- mirroring

void AudioSource::Register() {
    if (std::find(sounding.begin(), sounding.end(), this) == sounding.end()) sounding.push_back(this);
}

void AudioSource::Gather(std::vector<AudioVoice>& out) {
    double now = Now();
    auto emit = [&](const Voice& v, bool looping, bool isPaused, double at, bool ended) {
        AudioVoice voice;
        voice.id = v.id;
        voice.clip = v.clip;
        voice.volume = mute ? 0.0f : std::min(volume * v.volumeScale, 1.0f);
        voice.loop = looping;
        voice.paused = isPaused;
        voice.ended = ended;
        voice.position = ended ? v.clip->Length() : Position(v, looping, at);
        out.push_back(std::move(voice));
    };
    if (main) {
        double at = paused ? pausedAt : now;
        bool ended = Ended(*main, loop, at);
        emit(*main, loop, paused, at, ended);
        // Reset only after emit, which reads the voice through a reference and reports its end
        // this one time.
        if (ended) main.reset();
    }
    for (auto it = oneShots.begin(); it != oneShots.end();) {
        bool ended = Ended(*it, false, now);
        emit(*it, false, false, now, ended);
        it = ended ? oneShots.erase(it) : it + 1;
    }
}

void AudioSource::CollectVoices(const Engine& engine, std::vector<AudioVoice>& out) {
    size_t first = out.size();
    // Walks a copy because sources are erased from `sounding` inside the loop.
    std::vector<AudioSource*> sources = sounding;
    for (AudioSource* s : sources) {
        if (&s->GetEngine() != &engine) continue;
        s->Gather(out);
        if (!s->main && s->oneShots.empty()) std::erase(sounding, s);
    }
    // Sorts only what this call added; sources are listed in order of registration, not of their
    // voice ids.
    std::sort(out.begin() + ptrdiff_t(first), out.end(),
              [](const AudioVoice& a, const AudioVoice& b) { return a.id < b.id; });
}

}  // namespace engine
