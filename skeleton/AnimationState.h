// Plays animations on numbered tracks, driven by game time: Update(delta) moves every
// track's entry on and fires its events and completions; Apply(skeleton) poses the
// skeleton (tracks in index order, later tracks overriding earlier ones). Not a mixer: a
// new entry replaces the old one on its track without a crossfade.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "skeleton/Animation.h"

// Notifications. Each entry and the state itself offer `start`, `complete`, `event` and
// `end` (engine::Event: join and leave at any time, also from inside a callback; the
// entry's own listeners hear first). A looping entry completes at the end of every loop,
// a non-looping one once, when it reaches its end; it then holds its last pose until it is
// replaced or cleared. Events fire when the track time passes their key (a key at the very
// end fires before the completion). `start` and `end` are raised at once by SetAnimation
// and the clears; `complete` and `event` during Update, after all tracks have moved on, in
// time order per track. A callback may set or clear animations: an entry that is no
// longer current says nothing more. When an entry ends, what its animation keyed returns
// to the setup pose on the next Apply.

namespace skeleton {

class Skeleton;
class AnimationState;

class TrackEntry {
public:
    TrackEntry(const Animation& animation, int trackIndex, bool loop)
        : loop(loop), animation(&animation), trackIndex(trackIndex) {}
    TrackEntry(const TrackEntry&) = delete;
    TrackEntry& operator=(const TrackEntry&) = delete;

    const Animation& GetAnimation() const { return *animation; }
    const std::string& AnimationName() const { return animation->name; }
    int TrackIndex() const { return trackIndex; }

    bool loop;
    float timeScale = 1.0f;  // multiplies the state's delta for this entry

    float TrackTime() const { return float(trackTime); }  // seconds played (scaled)
    float AnimationTime() const;                         // where in the animation: wrapped or clamped
    int CompletedLoops() const { return completions; }
    bool IsComplete() const { return completions > 0; }
    bool IsCurrent() const { return current; }           // still on its track

    engine::Event<TrackEntry&> start;
    engine::Event<TrackEntry&> complete;
    engine::Event<TrackEntry&, const Event&> event;
    engine::Event<TrackEntry&> end;

private:
    friend class AnimationState;
    const Animation* animation;
    int trackIndex;
    double trackTime = 0;
    int completions = 0;
    bool current = true;
};

class AnimationState {
public:
    static constexpr int kMaxTracks = 64;

    explicit AnimationState(std::shared_ptr<SkeletonData> data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonData& Data() const { return *data; }
    float timeScale = 1.0f;

    // Starts the animation at its beginning on the track, replacing the current entry
    // (which ends). Null, with a warning in the log, for an unknown name or a track index
    // outside 0..kMaxTracks-1.
    std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, std::string_view animationName, bool loop);
    std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, const Animation& animation, bool loop);
    std::shared_ptr<TrackEntry> GetCurrent(int trackIndex) const;  // null when the track is empty
    int TrackCount() const { return int(tracks.size()); }
    void ClearTrack(int trackIndex);
    void ClearTracks();

    void Update(float delta);       // game seconds
    // Bones and slots of a skeleton made from the same data (others are refused with a
    // warning); call UpdateWorldTransform afterwards.
    void Apply(Skeleton& skeleton);

    engine::Event<TrackEntry&> start;
    engine::Event<TrackEntry&> complete;
    engine::Event<TrackEntry&, const Event&> event;
    engine::Event<TrackEntry&> end;

private:
    struct Notice {
        std::shared_ptr<TrackEntry> entry;
        bool isComplete;
        Event fired;
    };
    void Advance(const std::shared_ptr<TrackEntry>& entry, double delta, std::vector<Notice>& out);
    void Finish(const std::shared_ptr<TrackEntry>& entry);

    std::shared_ptr<SkeletonData> data;
    std::vector<std::shared_ptr<TrackEntry>> tracks;
    std::vector<const Animation*> toReset;  // animations of ended entries, reset on the next Apply
};

}  // namespace skeleton
