// TweenManager: the owner of every tween of one engine, and the manager-level controls
// (kill by target, complete all, kill all, count). One manager per engine, made on first
// use for Engine::Current(); it runs as one of the engine's Update systems, after
// components and routines. Not thread-safe: main thread only, like the engine.
//
// Lifetime: when the engine shuts down (applicationQuitting) its manager drops every
// tween without running callbacks and leaves the frame loop. A shut-down engine runs no
// frames, so tweens made during or after its shutdown never run, and they count as ended
// once the shutdown is over. A manager never touches an engine that is gone: it is
// forgotten, and a new engine (even at the same address) gets a new manager.
//
// Callbacks may create tweens and kill any tween, their own included: a tween created
// during the pass starts in the next frame; a killed one is skipped for the rest of it.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "tween/Tween.h"

namespace tween {

class TweenManager : public std::enable_shared_from_this<TweenManager> {
public:
    // The manager of the given engine (made when needed); of Engine::Current(), or null
    // when no engine is running.
    static TweenManager& For(engine::Engine& engine);
    static TweenManager* Current();

    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Takes a new tween into the frame loop; an inert handle once the engine has shut down.
    Tween Add(std::shared_ptr<detail::TweenCore> core);

    // All return how many tweens they ended.
    int KillTweensOf(const void* target, bool complete = false);
    // Every tween that is running when called jumps to its end and runs OnComplete once,
    // then OnKill. Endless tweens end at the end of their current loop played forwards
    // (Restart and Yoyo: the end value; Incremental: that loop's end). Tweens that those
    // callbacks create are not completed by this call.
    int CompleteAll();
    int KillAll();  // no OnComplete; OnKill runs
    int ActiveCount() const;
    bool IsTweening(const void* target) const;
    bool IsClosed() const { return closed; }

private:
    struct Private {};

public:
    TweenManager(Private, engine::Engine& engine);

private:
    void Update();
    void Close();
    void Compact();
    int EndWhere(bool complete, const std::function<bool(const detail::TweenCore&)>& match);

    engine::Engine* engine;
    engine::LifeToken engineAlive;
    engine::Engine::SystemId systemId = 0;
    engine::ListenerId quitListener = 0;
    std::vector<std::shared_ptr<detail::TweenCore>> tweens;
    int busy = 0;  // inside Update or a manager-wide call: erase later
    bool closed = false;
};

// The same controls on the current engine's manager (0 and no-ops without an engine).
int KillTweensOf(const void* target, bool complete = false);
// Tweens keyed on the object, its transform or any of its components.
int KillTweensOf(const engine::Object& object, bool complete = false);
int CompleteAll();
int KillAll();
int ActiveCount();
bool IsTweening(const void* target);

}  // namespace tween
