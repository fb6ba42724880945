/*
 * Runs the game frame by frame: Tick advances the clocks, calls component callbacks and registered
 * systems in a fixed order, then carries out the destruction and scene requests gathered on the
 * way. Objects are owned by a scene or by the template store; Adopt moves a tree into a scene and,
 * if it came from the templates, enters its components in the registry, the flat list that Tick
 * walks. Destroy only marks and queues, and FlushDestroyed frees. The flags awoken, started and
 * enabledCalled on each component keep its callbacks in order and stop them from being delivered
 * twice.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <unordered_set>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/PreferencesWriter.h"

namespace engine {
namespace {
// Engines can nest: each constructor saves the previous value here and its destructor puts it
// back.
Engine* current = nullptr;

// A failing callback is logged and the frame goes on, as a game engine does.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " failed: " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + " failed with an unknown exception");
    }
}
}  // namespace

// A randomSeed of 0 takes the seed from the steady clock, so runs differ; another value is used as
// it is.
Engine::Engine(EngineConfig cfg)
    : config(std::move(cfg)),
      rng(config.randomSeed ? config.randomSeed
                            : uint32_t(std::chrono::steady_clock::now().time_since_epoch().count())) {
    routines = std::make_unique<RoutineScheduler>([this](double& g, double& r, long long& f) {
        g = time.time;
        r = time.realTime;
        f = time.frameCount;
    });
    scenes = std::make_unique<SceneManager>(*this);
    previousCurrent = current;
    current = this;
    OpenPreferences();
}

Engine::~Engine() {
    Shutdown();
    if (current == this) current = previousCurrent;
}

Engine& Engine::Current() {
    if (!current) {
        Log::Error("no engine is running");
        std::terminate();
    }
    return *current;
}

bool Engine::HasCurrent() { return current != nullptr; }

void Engine::OpenPreferences() {
    // Without a data folder the preferences are never opened.
    if (config.dataFolder.empty()) return;
    std::string error;
    if (!Files::EnsureDirectory(config.dataFolder, &error)) {
        Log::Error("data folder unavailable (" + error + "); preferences and drawings will not be kept");
    }
    // Interrupted saves of earlier runs leave their temporary files here (preferences);
    // an earlier engine's write still going in this process is not one of them.
    PreferencesWriter::Instance().Settle(config.dataFolder / config.preferencesFile);
    Files::RemoveStaleTemporaries(config.dataFolder);
    prefs.Open(config.dataFolder / config.preferencesFile);
}

void Engine::Shutdown() {
    if (shutDown) return;
    // Set before the steps below, so a callback that calls Shutdown again returns at once, as does
    // the destructor after an explicit call.
    shutDown = true;
    applicationQuitting.Raise();
    scenes->UnloadAll();
    FlushDestroyed();
    templates.clear();
    // Closed last, so that callbacks run by the steps above can still change preferences.
    prefs.Close();
}

// ---------------------------------------------------------------- frame loop

void Engine::Tick(double realDelta) {
    if (shutDown) return;
    if (realDelta < 0) realDelta = 0;
    time.frameCount++;
    time.unscaledDeltaTime = float(realDelta);
    time.realTime += realDelta;
    // The cap applies before the scale. With a maximumDeltaTime of 0.1 and a timeScale of 2, a
    // stall of 0.5 s moves game time by 0.2 s, while realTime still moves by 0.5 s.
    double gameDelta = std::min(realDelta, double(time.maximumDeltaTime)) * time.timeScale;
    time.deltaTime = float(gameDelta);
    time.time += gameDelta;  // summed in double so long runs keep their precision

    input.BeginFrame();
    RunSystems(FramePhase::EarlyUpdate);

    // The size is read again on each pass, so a component added by another's Start is started in
    // this same frame. Indexing is needed because such an addition may reallocate the registry.
    for (size_t i = 0; i < registry.size(); ++i) {
        Component* c = registry[i];
        if (c && !c->started && c->IsActiveAndEnabled()) {
            // Set before the call, so a Start that throws is logged once and not repeated in the
            // next frame.
            c->started = true;
            Guarded("Start", [&] { c->Start(); });
        }
    }
    // n is taken once, so components added by an Update are not visited in this pass; they have
    // not had their Start yet. The second bound covers a registry that shrinks during the loop.
    for (size_t i = 0, n = registry.size(); i < n && i < registry.size(); ++i) {
        Component* c = registry[i];
        if (c && c->started && c->IsActiveAndEnabled()) Guarded("Update", [&] { c->Update(); });
    }
    // Routines resume between the two passes: they see the results of this frame's Update calls,
    // and LateUpdate sees theirs.
    routines->ResumeFramePhase();
    RunSystems(FramePhase::Update);
    for (size_t i = 0, n = registry.size(); i < n && i < registry.size(); ++i) {
        Component* c = registry[i];
        if (c && c->started && c->IsActiveAndEnabled()) Guarded("LateUpdate", [&] { c->LateUpdate(); });
    }
    RunSystems(FramePhase::LateUpdate);
    RunSystems(FramePhase::Render);
    routines->ResumeEndOfFrame();
    RunSystems(FramePhase::EndOfFrame);
    // The first flush frees what this frame asked to destroy before the scenes change; the second
    // takes what was queued during that change.
    FlushDestroyed();
    scenes->ProcessRequests();
    FlushDestroyed();
    if (prefs.Dirty()) prefs.SaveSoon();
}

void Engine::RunFrames(int frames, double step) {
    for (int i = 0; i < frames && !quitRequested && !shutDown; ++i) Tick(step);
}

Engine::SystemId Engine::AddSystem(FramePhase phase, std::function<void()> run) {
    systems.push_back({++lastSystemId, phase, std::move(run)});
    return lastSystemId;
}

void Engine::RemoveSystem(SystemId id) {
    std::erase_if(systems, [id](const System& s) { return s.id == id; });
}

void Engine::RunSystems(FramePhase phase) {
    // The ids are copied first because a system may add or remove systems while it runs. One added
    // now waits until its phase is next run.
    std::vector<SystemId> ids;
    for (auto& s : systems)
        if (s.phase == phase) ids.push_back(s.id);
    for (SystemId id : ids) {
        auto it = std::find_if(systems.begin(), systems.end(), [id](const System& s) { return s.id == id; });
        if (it == systems.end()) continue;  // removed by an earlier system this frame
        // Run from a copy: a system that removes itself would otherwise destroy the function being
        // executed, and one that adds another could move it.
        auto run = it->run;
        Guarded("frame system", run);
    }
}

// ---------------------------------------------------------------- objects

Object* Engine::CreateObject(const std::string& name, Scene* scene) {
    Scene* target = scene ? scene : scenes->DefaultSceneForNewObjects();
    // The persistent scene is the fallback, so an object made here always belongs to a scene and
    // is never a template.
    if (!target) target = &scenes->PersistentScene();
    auto obj = std::unique_ptr<Object>(new Object(*this, name));
    obj->scene = target;
    Object* raw = obj.get();
    target->objects.push_back(std::move(obj));
    return raw;
}

Object* Engine::CreateTemplate(const std::string& name) {
    auto obj = std::unique_ptr<Object>(new Object(*this, name));
    Object* raw = obj.get();
    templates.push_back(std::move(obj));
    return raw;
}

Object* Engine::CloneTree(const Object& source, Object* parent, CloneMap& map) {
    // Copies start in the template store, so no lifecycle callback reaches them while the tree is
    // half built.
    Object* copy = CreateTemplate(source.name);
    copy->tag = source.tag;
    copy->layer = source.layer;
    copy->activeSelf = source.activeSelf;
    copy->transform.localPosition = source.transform.localPosition;
    copy->transform.localRotation = source.transform.localRotation;
    copy->transform.localScale = source.transform.localScale;
    if (parent) {
        copy->parent = parent;
        parent->children.push_back(copy);
    }
    // Each source and its copy are recorded as a pair, for RemapReferences to look up once the
    // tree is complete.
    map.objects.emplace_back(const_cast<Object*>(&source), copy);
    for (auto& c : source.components) {
        if (c->destroyRequested) continue;
        std::unique_ptr<Component> cc = c->Clone();
        cc->owner = copy;
        map.components.emplace_back(c.get(), cc.get());
        copy->components.push_back(std::move(cc));
    }
    for (Object* ch : source.children)
        if (!ch->destroyRequested) CloneTree(*ch, copy, map);
    return copy;
}

Object* Engine::Instantiate(const Object& source, Object* parent, bool worldPositionStays) {
    CloneMap map;
    Object* copy = CloneTree(source, nullptr, map);
    // Done after the whole tree is copied, since a field may point at an object cloned later, and
    // before activation, so that Awake already sees the copies and not the source.
    for (auto& [from, to] : map.components) to->RemapReferences(map);
    if (parent) {
        copy->SetParent(parent, worldPositionStays);  // adopts into the parent's scene
    } else {
        Adopt(*copy, scenes->DefaultSceneForNewObjects());
        OnActivationChanged(*copy);
    }
    return copy;
}

void Engine::Adopt(Object& root, Scene* target) {
    if (!target) return;
    // The list grows while it is walked, which gathers the root and all its descendants, parents
    // before children.
    std::vector<Object*> tree{&root};
    for (size_t i = 0; i < tree.size(); ++i)
        for (Object* ch : tree[i]->children) tree.push_back(ch);
    // Read before the move, which gives the root a scene.
    bool fromTemplates = root.IsTemplate();
    for (Object* o : tree) {
        auto& from = o->scene ? o->scene->objects : templates;
        auto it = std::find_if(from.begin(), from.end(), [o](auto& p) { return p.get() == o; });
        if (it == from.end()) continue;
        // Only the owning pointer changes lists. The object keeps its address, so parent, child
        // and registry pointers stay valid.
        std::unique_ptr<Object> owned = std::move(*it);
        from.erase(it);
        o->scene = target;
        target->objects.push_back(std::move(owned));
    }
    if (fromTemplates) {
        // Leaving the template store: the components join the frame loop. Activation
        // (Awake, OnEnable) follows from the caller's OnActivationChanged.
        for (Object* o : tree)
            for (auto& c : o->components) registry.push_back(c.get());
    }
}

void Engine::DontDestroyOnLoad(Object* object) {
    if (!object || object->IsTemplate()) return;
    Object* root = object;
    while (root->parent) root = root->parent;
    // The whole tree moves, even when a child was passed, so that parents and children stay in one
    // scene.
    if (root->scene != &scenes->PersistentScene()) Adopt(*root, &scenes->PersistentScene());
}

void Engine::Destroy(Object* object) {
    if (!object || object->destroyRequested) return;
    std::vector<Object*> tree{object};
    for (size_t i = 0; i < tree.size(); ++i) {
        // The mark takes effect at once: IsActiveAndEnabled turns false, so no further Start,
        // Update or LateUpdate comes, and Find skips the object. The memory stays until
        // FlushDestroyed.
        tree[i]->destroyRequested = true;
        for (auto& c : tree[i]->components) c->destroyRequested = true;
        for (Object* ch : tree[i]->children) tree.push_back(ch);
    }
    // Only the top object is queued; DestroyNow gathers its descendants again.
    destroyQueue.push_back(object);
}

void Engine::Destroy(Component* component) {
    if (!component || component->destroyRequested) return;
    component->destroyRequested = true;
    componentDestroyQueue.push_back(component);
}

void Engine::FlushDestroyed() {
    // Queued entries may already be gone (a scene unload took them): their Refs say so.
    for (int round = 0; round < 16 && (!destroyQueue.empty() || !componentDestroyQueue.empty()); ++round) {
        // The queues are emptied into locals because OnDisable and OnDestroy may ask for more
        // destruction. Those requests go to the next round, and whatever remains after 16 rounds
        // waits for the next flush, so callbacks that keep destroying cannot hang the frame.
        std::vector<Ref<Component>> comps = std::move(componentDestroyQueue);
        std::vector<Ref<Object>> objs = std::move(destroyQueue);
        componentDestroyQueue.clear();
        destroyQueue.clear();
        for (auto& ref : comps) {
            Component* c = ref.Get();
            // A component whose object is going too is left to DestroyNow, which then delivers its
            // callbacks once.
            if (!c || c->owner->destroyRequested) continue;
            if (c->enabledCalled) Deactivate(*c);
            if (c->awoken && !c->owner->IsTemplate()) Guarded("OnDestroy", [&] { c->OnDestroy(); });
            // The registry holds plain pointers, so the entry must go before the component is
            // freed, or Tick would follow a dangling one.
            std::erase(registry, c);
            auto& list = c->owner->components;
            std::erase_if(list, [c](auto& p) { return p.get() == c; });
        }
        for (auto& ref : objs)
            if (Object* o = ref.Get()) DestroyNow(*o);
    }
}

void Engine::DestroyNow(Object& root) {
    std::vector<Object*> tree{&root};
    for (size_t i = 0; i < tree.size(); ++i)
        for (Object* ch : tree[i]->children) tree.push_back(ch);
    // Repeated here because DestroySceneObjects comes without a prior Destroy, and objects may
    // have joined the tree since the request.
    for (Object* o : tree) {
        o->destroyRequested = true;
        for (auto& c : o->components) c->destroyRequested = true;
    }
    bool live = !root.IsTemplate();
    if (live) {
        // Two passes over the tree: every OnDisable still owed comes before the first OnDestroy,
        // and nothing is freed until both are done, so callbacks can still reach other objects of
        // the tree.
        for (Object* o : tree)
            for (auto& c : o->components)
                if (c->enabledCalled) Deactivate(*c);
        for (Object* o : tree)
            for (auto& c : o->components)
                if (c->awoken) Guarded("OnDestroy", [&] { c->OnDestroy(); });
    }
    std::unordered_set<Component*> gone;
    for (Object* o : tree)
        for (auto& c : o->components) gone.insert(c.get());
    // One sweep against a set removes the whole tree's components, instead of one search of the
    // registry for each.
    std::erase_if(registry, [&](Component* c) { return gone.count(c) != 0; });
    // A parent outside the tree survives, so its child list must drop the root before the root is
    // freed.
    if (root.parent) std::erase(root.parent->children, &root);
    root.parent = nullptr;
    std::unordered_set<Object*> dead(tree.begin(), tree.end());
    auto& from = root.scene ? root.scene->objects : templates;
    std::erase_if(from, [&](auto& p) { return dead.count(p.get()) != 0; });
}

void Engine::DestroySceneObjects(Scene& scene) {
    // Destroys directly, without the queue, so the scene is empty on return.
    for (Object* root : scene.RootObjects()) DestroyNow(*root);
    // Roots already asked to go are destroyed as well.
    while (!scene.objects.empty()) {
        Object* o = scene.objects.front().get();
        while (o->parent) o = o->parent;
        DestroyNow(*o);
    }
}

// ---------------------------------------------------------------- lifecycle

void Engine::Activate(Component& c) {
    // Set before the call, so an OnEnable that disables its own component gets its OnDisable
    // straight away.
    c.enabledCalled = true;
    Guarded("OnEnable", [&] { c.OnEnable(); });
}

void Engine::Deactivate(Component& c) {
    // Cleared first, so an OnDisable that itself calls SetEnabled(false) or is followed by
    // destruction does not get a second one.
    c.enabledCalled = false;
    routines->StopAllOf(&c);
    Guarded("OnDisable", [&] { c.OnDisable(); });
}

void Engine::OnAttached(Component& c) {
    Object& o = *c.owner;
    if (o.IsTemplate()) return;
    // Registered even when inactive: Tick skips it until its object becomes active, and
    // OnActivationChanged delivers the postponed Awake.
    registry.push_back(&c);
    if (!o.ActiveInHierarchy()) return;
    c.awoken = true;
    Guarded("Awake", [&] { c.Awake(); });
    // Everything is checked again because Awake may have disabled or destroyed the component, or
    // deactivated its object.
    if (c.enabled && !c.enabledCalled && !c.destroyRequested && o.ActiveInHierarchy()) Activate(c);
}

void Engine::OnActivationChanged(Object& root) {
    if (root.IsTemplate()) return;
    // Held as Refs because a callback may free objects further down the list; those then come back
    // null and are skipped.
    std::vector<Ref<Object>> tree{&root};
    for (size_t i = 0; i < tree.size(); ++i)
        if (Object* o = tree[i].Get())
            for (Object* ch : o->children) tree.emplace_back(ch);
    for (auto& ref : tree) {
        Object* o = ref.Get();
        if (!o || o->destroyRequested) continue;
        // Indexed, with the size read each time, because Awake may attach components to this same
        // object. OnAttached has already handled those, and their flags make this visit do
        // nothing.
        for (size_t i = 0; i < o->components.size(); ++i) {
            Component* c = o->components[i].get();
            if (c->destroyRequested) continue;
            // Asked again for each component, since the previous one's callback may have switched
            // the object off.
            bool active = o->ActiveInHierarchy();
            if (active) {
                if (!c->awoken) {
                    c->awoken = true;
                    Guarded("Awake", [&] { c->Awake(); });
                }
                if (c->enabled && !c->enabledCalled && !c->destroyRequested && o->ActiveInHierarchy()) Activate(*c);
            } else if (c->enabledCalled) {
                Deactivate(*c);
            }
        }
    }
}

void Engine::OnComponentEnabledChanged(Component& c) {
    Object& o = *c.owner;
    // On an inactive object only the flag counts for now; OnActivationChanged reads it when the
    // object becomes active.
    if (c.destroyRequested || !o.ActiveInHierarchy()) return;
    if (c.enabled && !c.enabledCalled) {
        if (!c.awoken) {
            c.awoken = true;
            Guarded("Awake", [&] { c.Awake(); });
        }
        Activate(c);
    } else if (!c.enabled && c.enabledCalled) {
        Deactivate(c);
    }
}

// ---------------------------------------------------------------- finding

void Engine::ForEachObject(const std::function<void(Object&)>& visit) const {
    // The template store is not walked, so the searches below never return a template.
    for (Scene* s : scenes->AllScenes())
        for (auto& o : s->objects) visit(*o);
}

Object* Engine::Find(const std::string& name) const {
    Object* found = nullptr;
    ForEachObject([&](Object& o) {
        // The walk does not stop at a match; the test on found keeps the first in scene order.
        if (!found && o.name == name && !o.destroyRequested && o.ActiveInHierarchy()) found = &o;
    });
    return found;
}

std::vector<Object*> Engine::FindAll(const std::string& name, bool includeInactive) const {
    std::vector<Object*> out;
    ForEachObject([&](Object& o) {
        // An object marked for destruction is left out even with includeInactive.
        if (o.name == name && !o.destroyRequested && (includeInactive || o.ActiveInHierarchy())) out.push_back(&o);
    });
    return out;
}

Object* Engine::FindWithTag(const std::string& tag) const {
    Object* found = nullptr;
    ForEachObject([&](Object& o) {
        if (!found && o.tag == tag && !o.destroyRequested && o.ActiveInHierarchy()) found = &o;
    });
    return found;
}

}  // namespace engine
