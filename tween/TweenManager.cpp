// The per-engine tween owner: the registry of managers, the frame pass and the
// manager-wide controls. Leans on the engine's Update systems, its applicationQuitting
// broadcast and the life token of a template object (see EngineSentinel).
#include "tween/TweenManager.h"

#include <algorithm>
#include <unordered_set>

#include "tween/detail/TweenCore.h"

namespace tween {
namespace {

std::vector<std::shared_ptr<TweenManager>>& Registry() {
    static std::vector<std::shared_ptr<TweenManager>> managers;
    return managers;
}

// An engine gives no notice of its destruction, and tests make a new engine at the
// address of the last one. A template object clears its life token when the engine's
// template store goes (at shutdown or destruction), which tells a dead engine from a
// new one at the same address. Templates are outside every scene: nothing finds it.
engine::LifeToken EngineSentinel(engine::Engine& e) { return e.CreateTemplate("tween manager")->Life(); }

}  // namespace

TweenManager& TweenManager::For(engine::Engine& e) {
    auto& managers = Registry();
    // A manager mid-Update keeps itself alive (shared_from_this) while it is dropped here.
    std::erase_if(managers, [](const auto& m) { return !*m->engineAlive; });
    for (auto& m : managers)
        if (m->engine == &e) return *m;
    managers.push_back(std::make_shared<TweenManager>(Private{}, e));
    return *managers.back();
}

TweenManager* TweenManager::Current() {
    if (!engine::Engine::HasCurrent()) return nullptr;
    return &For(engine::Engine::Current());
}

TweenManager::TweenManager(Private, engine::Engine& e) : engine(&e), engineAlive(EngineSentinel(e)) {
    systemId = e.AddSystem(engine::FramePhase::Update, [this] { Update(); });
    quitListener = e.applicationQuitting.Join([this] { Close(); });
}

TweenManager::~TweenManager() {
    if (!closed && *engineAlive) {
        engine->RemoveSystem(systemId);
        engine->applicationQuitting.Leave(quitListener);
    }
}

Tween TweenManager::Add(std::shared_ptr<detail::TweenCore> core) {
    if (closed || !core) return Tween{};
    core->bornFrame = engine->Time().frameCount;
    core->engineAlive = engineAlive;
    tweens.push_back(core);
    return Tween(core);
}

void TweenManager::Update() {
    if (closed) return;
    auto keep = shared_from_this();
    const engine::FrameTime& time = engine->Time();
    ++busy;
    // By index: callbacks may append tweens (they wait for the next frame anyway).
    for (size_t i = 0; i < tweens.size() && !closed; ++i) {
        std::shared_ptr<detail::TweenCore> t = tweens[i];
        if (!t->active || t->paused || t->bornFrame >= time.frameCount) continue;
        if (!t->TargetAlive()) {
            t->End(false, true);
            continue;
        }
        t->Advance(t->realTime ? time.unscaledDeltaTime : time.deltaTime);
    }
    --busy;
    Compact();
}

void TweenManager::Close() {
    if (closed) return;
    closed = true;
    for (auto& t : tweens) t->End(false, true);  // silent: no callbacks while the engine goes
    Compact();
    engine->RemoveSystem(systemId);
    engine->applicationQuitting.Leave(quitListener);
}

void TweenManager::Compact() {
    if (busy == 0) std::erase_if(tweens, [](const auto& t) { return !t->active; });
}

int TweenManager::EndWhere(bool complete, const std::function<bool(const detail::TweenCore&)>& match) {
    auto snapshot = tweens;  // callbacks may add tweens: those are not part of this call
    int ended = 0;
    ++busy;
    for (auto& t : snapshot) {
        if (t->active && match(*t)) {
            t->End(complete);
            ++ended;
        }
    }
    --busy;
    Compact();
    return ended;
}

int TweenManager::KillTweensOf(const void* target, bool complete) {
    if (!target) return 0;
    return EndWhere(complete, [target](const detail::TweenCore& t) { return t.target == target; });
}

int TweenManager::CompleteAll() {
    return EndWhere(true, [](const detail::TweenCore&) { return true; });
}

int TweenManager::KillAll() {
    return EndWhere(false, [](const detail::TweenCore&) { return true; });
}

int TweenManager::ActiveCount() const {
    return int(std::count_if(tweens.begin(), tweens.end(), [](const auto& t) { return t->active; }));
}

bool TweenManager::IsTweening(const void* target) const {
    return target && std::any_of(tweens.begin(), tweens.end(),
                                 [target](const auto& t) { return t->active && t->target == target; });
}

// ---------------------------------------------------------------- current engine

int KillTweensOf(const void* target, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillTweensOf(target, complete) : 0;
}

int KillTweensOf(const engine::Object& object, bool complete) {
    TweenManager* m = TweenManager::Current();
    if (!m) return 0;
    std::vector<const void*> keys{&object, &object.GetTransform()};
    for (auto& c : object.Components()) keys.push_back(static_cast<const engine::Component*>(c.get()));
    int ended = 0;
    for (const void* key : keys) ended += m->KillTweensOf(key, complete);
    return ended;
}

int CompleteAll() {
    TweenManager* m = TweenManager::Current();
    return m ? m->CompleteAll() : 0;
}

int KillAll() {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillAll() : 0;
}

int ActiveCount() {
    TweenManager* m = TweenManager::Current();
    return m ? m->ActiveCount() : 0;
}

bool IsTweening(const void* target) {
    TweenManager* m = TweenManager::Current();
    return m && m->IsTweening(target);
}

}  // namespace tween
