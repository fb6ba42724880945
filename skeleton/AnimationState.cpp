// Track time, loops, event and completion notices.
// Times are kept in double so that long sessions keep their precision.
#include "skeleton/AnimationState.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "skeleton/Skeleton.h"

namespace skeleton {
namespace {
// A long stall over a very short looping animation must not spin: older loops are skipped.
constexpr double kMaxLoopsPerUpdate = 1000;
}  // namespace

// Advances track entries and reports what they pass. Update moves all entries first and only
// collects notices, then raises them, so a callback finds the tracks at their new time. Callbacks
// may set or clear animations; Finish then marks the old entry as not current, and Update checks
// that flag before it raises anything for an entry. Finish also queues the animation in `toReset`,
// which the next Apply works off before it poses the tracks.
float TrackEntry::AnimationTime() const {
    double d = animation->duration;
    if (d <= 0) return 0;
    if (!loop) return float(std::min(trackTime, d));
    // With a duration of 2, a track time of 5 gives 1 and exactly 4 gives 0, the start of the next
    // loop. A duration of 0 must not get here, as fmod would return NaN.
    return float(std::fmod(trackTime, d));
}

AnimationState::AnimationState(std::shared_ptr<SkeletonData> d) : data(std::move(d)) {}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, std::string_view animationName, bool loop) {
    const Animation* a = data->FindAnimation(animationName);
    if (!a) {
        engine::Log::Warning("skeleton \"" + data->name + "\": no animation \"" + std::string(animationName) + "\"");
        return nullptr;
    }
    return SetAnimation(trackIndex, *a, loop);
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, const Animation& animation, bool loop) {
    // A refused call leaves the track as it was, since nothing has been cleared yet.
    if (trackIndex < 0 || trackIndex >= kMaxTracks) {
        engine::Log::Warning("skeleton \"" + data->name + "\": track " + std::to_string(trackIndex) + " is out of range");
        return nullptr;
    }
    ClearTrack(trackIndex);
    if (size_t(trackIndex) >= tracks.size()) tracks.resize(size_t(trackIndex) + 1);
    auto entry = std::make_shared<TrackEntry>(animation, trackIndex, loop);
    tracks[size_t(trackIndex)] = entry;
    entry->start.Raise(*entry);
    // The entry's own listener may have replaced or cleared it. The state's listeners are then not
    // told, and the returned entry has already ended.
    if (entry->current) start.Raise(*entry);
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int trackIndex) const {
    if (trackIndex < 0 || size_t(trackIndex) >= tracks.size()) return nullptr;
    return tracks[size_t(trackIndex)];
}

void AnimationState::ClearTrack(int trackIndex) {
    if (trackIndex < 0 || size_t(trackIndex) >= tracks.size() || !tracks[size_t(trackIndex)]) return;
    // The slot is emptied before Finish raises `end`, so a callback that clears the same track
    // again finds nothing and the entry ends once.
    std::shared_ptr<TrackEntry> old = std::move(tracks[size_t(trackIndex)]);
    tracks[size_t(trackIndex)] = nullptr;
    Finish(old);
}

void AnimationState::ClearTracks() {
    for (int i = 0; i < int(tracks.size()); ++i) ClearTrack(i);
}

void AnimationState::Finish(const std::shared_ptr<TrackEntry>& entry) {
    entry->current = false;
    // Kept as a plain pointer, so the animation must live until the next Apply. One that ended on
    // two tracks is queued once.
    if (std::find(toReset.begin(), toReset.end(), entry->animation) == toReset.end()) toReset.push_back(entry->animation);
    entry->end.Raise(*entry);
    end.Raise(*entry);
}

void AnimationState::Update(float delta) {
    double scaled = double(delta) * timeScale;
    std::vector<Notice> notices;
    // Copy: nothing here changes the tracks, but the loop below must not depend on it.
    std::vector<std::shared_ptr<TrackEntry>> playing = tracks;
    for (const auto& entry : playing)
        if (entry) Advance(entry, scaled * entry->timeScale, notices);
    for (Notice& n : notices) {
        TrackEntry& e = *n.entry;
        if (!e.current) continue;
        if (n.isComplete) {
            e.complete.Raise(e);
            if (e.current) complete.Raise(e);
        } else {
            e.event.Raise(e, n.fired);
            if (e.current) event.Raise(e, n.fired);
        }
    }
}

void AnimationState::Advance(const std::shared_ptr<TrackEntry>& entry, double delta, std::vector<Notice>& out) {
    if (!(delta > 0)) return;  // also NaN
    const Animation& anim = *entry->animation;
    double before = entry->trackTime, after = before + delta;
    entry->trackTime = after;
    double d = anim.duration;

    // Events with before <= t < upTo, or t <= upTo when the pass reaches the end.
    auto fire = [&](double from, double upTo, bool toEnd) {
        // The open upper bound keeps a key from firing twice: an update ending at 0.5 leaves the
        // key at 0.5 to the next one, which starts there.
        for (const Event& ev : anim.events)
            if (ev.time >= from && (ev.time < upTo || (toEnd && ev.time <= upTo))) out.push_back({entry, false, ev});
    };
    auto completeOnce = [&] {
        ++entry->completions;
        out.push_back({entry, true, {}});
    };

    if (d <= 0) {
        // Nothing to pass through: one pass per update while looping, one pass in all otherwise.
        if (!entry->loop && entry->completions > 0) return;
        fire(0, 0, true);
        completeOnce();
        return;
    }
    if (!entry->loop) {
        if (before >= d) return;
        bool reachesEnd = after >= d;
        fire(before, std::min(after, d), reachesEnd);
        if (reachesEnd) completeOnce();
        return;
    }
    double firstLoop = std::floor(before / d), lastLoop = std::floor(after / d);
    // With a duration of 0.5, a step from 0 to 1000 begins at loop 1000 instead of 0. Skipped
    // loops send no notices and are not counted in `completions`.
    firstLoop = std::max(firstLoop, lastLoop - kMaxLoopsPerUpdate);
    // With a duration of 2, moving from 1.5 to 4.5 takes three passes: loop 0 covers 1.5 to 2 and
    // completes, loop 1 covers 0 to 2 and completes, loop 2 covers 0 to 0.5.
    for (double k = firstLoop; k <= lastLoop; ++k) {
        double loopStart = k * d;
        bool loopEnds = (k + 1) * d <= after;
        double from = std::max(before, loopStart) - loopStart;
        double upTo = loopEnds ? d : after - loopStart;
        fire(from, upTo, loopEnds);
        if (loopEnds) completeOnce();
    }
}

void AnimationState::Apply(Skeleton& skeleton) {
    if (&skeleton.Data() != data.get()) {
        engine::Log::Warning("skeleton \"" + data->name + "\": animation state applied to a skeleton of other data");
        return;
    }
    // Resets come first, so that whatever a playing track also keys is then overwritten with its
    // pose.
    for (const Animation* a : toReset) a->ResetToSetup(skeleton);
    toReset.clear();
    for (const auto& entry : tracks)
        if (entry) entry->animation->Apply(skeleton, entry->AnimationTime());
}

}  // namespace skeleton
