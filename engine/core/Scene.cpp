/*
 * Turns requests to load or unload scenes into queued operations and carries them out later, in
 * ProcessRequests. Requests only append to pending; the work itself is done by LoadNow and Unload,
 * which keep scenes, active and building in step and raise the events. The persistent scene is
 * held outside the scenes list, so a single load, which empties that list, leaves it alone.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// Objects with a destroy request may still be in the list, so they are filtered out here.
std::vector<Object*> Scene::RootObjects() const {
    std::vector<Object*> roots;
    for (auto& o : objects)
        if (!o->Parent() && !o->IsDestroyRequested()) roots.push_back(o.get());
    return roots;
}

SceneManager::SceneManager(Engine& e) : engine(e), persistent(std::make_unique<Scene>()) {
    persistent->name = "DontDestroyOnLoad";
    persistent->loaded = true;
    // Objects made before any load (tests, start-up code) land in an unnamed scene that
    // the first single load replaces.
    auto first = std::make_unique<Scene>();
    first->loaded = true;
    active = first.get();
    scenes.push_back(std::move(first));
}

SceneManager::~SceneManager() = default;

void SceneManager::Register(const std::string& name, int buildIndex, Builder builder) {
    for (auto& e : registry) {
        // A negative build index means none, so several scenes may share -1, while names must
        // still differ. On a clash the earlier entry stays.
        if (e.name == name || (buildIndex >= 0 && e.buildIndex == buildIndex)) {
            Log::Error("scene \"" + name + "\" or build index " + std::to_string(buildIndex) + " is already registered");
            return;
        }
    }
    registry.push_back({name, buildIndex, std::move(builder)});
}

bool SceneManager::IsRegistered(const std::string& name) const { return Find(name) != nullptr; }

std::string SceneManager::NameOfBuildIndex(int buildIndex) const {
    for (auto& e : registry)
        if (e.buildIndex == buildIndex) return e.name;
    return {};
}

const SceneManager::Entry* SceneManager::Find(const std::string& name) const {
    for (auto& e : registry)
        if (e.name == name) return &e;
    return nullptr;
}

std::shared_ptr<SceneOperation> SceneManager::Request(const std::string& name, LoadSceneMode mode, bool background) {
    if (!Find(name)) {
        Log::Error("scene \"" + name + "\" cannot be loaded: it is not registered");
        return nullptr;
    }
    auto op = std::make_shared<SceneOperation>();
    op->sceneName = name;
    op->mode = mode;
    op->background = background;
    op->requestedFrame = engine.Time().frameCount;
    // The queue and the caller share one operation, so a change the caller makes to
    // allowSceneActivation is seen by ProcessRequests.
    pending.push_back(op);
    return op;
}

std::shared_ptr<SceneOperation> SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    return Request(name, mode, false);
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    return Request(name, mode, true);
}

std::shared_ptr<SceneOperation> SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    std::string name = NameOfBuildIndex(buildIndex);
    if (name.empty()) {
        Log::Error("no scene has build index " + std::to_string(buildIndex));
        return nullptr;
    }
    return Request(name, mode, false);
}

std::shared_ptr<SceneOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    std::string name = NameOfBuildIndex(buildIndex);
    if (name.empty()) {
        Log::Error("no scene has build index " + std::to_string(buildIndex));
        return nullptr;
    }
    return Request(name, mode, true);
}

// Unlike a load, the name is not checked here, since a load queued earlier may bring the scene in
// before this runs.
std::shared_ptr<SceneOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneOperation>();
    op->kind = SceneOperation::Kind::Unload;
    op->sceneName = name;
    op->background = true;
    op->requestedFrame = engine.Time().frameCount;
    pending.push_back(op);
    return op;
}

// When a scene has been added twice, the one loaded first is found.
Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : scenes)
        if (s->name == name) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::AllScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes) out.push_back(s.get());
    out.push_back(persistent.get());
    return out;
}

// During an additive build the active scene is still the old one, so building has to win for new
// objects to land in the new scene.
Scene* SceneManager::DefaultSceneForNewObjects() const { return building ? building : active; }

void SceneManager::ProcessRequests() {
    long long frame = engine.Time().frameCount;
    auto due = pending;  // requests made while processing wait for the next frame
    for (auto& op : due) {
        if (op->requestedFrame > frame) continue;
        // A plain load requested in frame 10 is due when this runs in frame 10; a background one
        // is passed over then and starts in frame 11 at the earliest.
        if (op->kind == SceneOperation::Kind::Load) {
            // Background loads take at least one frame, and wait while held.
            if (op->background && op->requestedFrame >= frame) continue;
            if (!op->allowSceneActivation) {
                // A held load stays in pending and is looked at again next time; requests behind
                // it still go ahead.
                op->progress = 0.9f;
                continue;
            }
            // Removed before the load because builders and listeners run inside it and may add to
            // pending. The copy in due keeps the operation alive.
            std::erase(pending, op);
            LoadNow(op->sceneName, op->mode);
        } else {
            std::erase(pending, op);
            if (Scene* s = GetSceneByName(op->sceneName)) Unload(*s);
            else Log::Warning("scene \"" + op->sceneName + "\" cannot be unloaded: it is not loaded");
        }
        // Set before the event, so listeners of completed already see a finished operation. An
        // unload that found no scene also ends here as done.
        op->done = true;
        op->progress = 1.0f;
        op->completed.Raise();
    }
}

Scene* SceneManager::LoadNow(const std::string& name, LoadSceneMode mode) {
    const Entry* entry = Find(name);
    if (!entry) {
        Log::Error("scene \"" + name + "\" cannot be loaded: it is not registered");
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        while (!scenes.empty()) Unload(*scenes.front());
    }
    auto scene = std::make_unique<Scene>();
    scene->name = entry->name;
    scene->buildIndex = entry->buildIndex;
    Scene* raw = scene.get();
    scenes.push_back(std::move(scene));
    if (mode == LoadSceneMode::Single || !active) active = raw;
    // Saved so that a builder which calls LoadNow itself gets its own scene back as the default
    // for the objects it makes afterwards.
    Scene* outer = building;
    building = raw;
    Builder builder = entry->builder;  // the registry may grow while building
    sceneBuilding.Raise(raw->name);
    if (builder) builder(engine, *raw);
    building = outer;
    // Only now, so code running inside the builder still sees IsLoaded as false.
    raw->loaded = true;
    sceneLoaded.Raise(*raw, mode);
    return raw;
}

void SceneManager::Unload(Scene& scene, bool notify) {
    engine.DestroySceneObjects(scene);
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](auto& s) { return s.get() == &scene; });
    if (it == scenes.end()) return;
    std::unique_ptr<Scene> keep = std::move(*it);  // alive while listeners look at it
    scenes.erase(it);
    keep->loaded = false;
    // The oldest remaining scene takes over: with A, B and C loaded and B active, unloading B
    // makes A active.
    if (active == keep.get()) active = scenes.empty() ? nullptr : scenes.front().get();
    // The unnamed start-up scene goes without a notification.
    if (notify && !keep->name.empty()) sceneUnloaded.Raise(*keep);
}

void SceneManager::UnloadAll() {
    // Quitting: nobody is told, as listeners may already be gone.
    while (!scenes.empty()) Unload(*scenes.front(), false);
    engine.DestroySceneObjects(*persistent);
    // Dropped operations never become done, and their completed event is not raised.
    pending.clear();
}

}  // namespace engine
