// The engine: owner of every object, the scenes, the frame loop and the per-process
// services (time, input, preferences, random, data folder). One Engine is current at a
// time (Engine::Current()); tests make their own.
//
// Frame order (Tick), written down once here and nowhere else:
//   1. time advances (real delta in, game delta = real delta x timeScale, capped)
//   2. input: the events reported since the last frame become this frame's states
//   3. EarlyUpdate systems (scripted input in headless runs)
//   4. Start for every enabled component that has not started yet
//   5. Update for every enabled component, in creation order
//   6. routines waiting on time, frames or conditions are resumed
//   7. Update systems (tweens)
//   8. LateUpdate for every enabled component
//   9. LateUpdate systems (skeleton poses), then Render systems (drawing)
//  10. end-of-frame routines are resumed
//  11. EndOfFrame systems (screenshots), then destroyed objects and components go
//      (OnDisable, OnDestroy), then due scene loads and unloads happen
//  12. preferences are saved when a value changed
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

enum class FramePhase { EarlyUpdate, Update, LateUpdate, Render, EndOfFrame };

struct EngineConfig {
    std::filesystem::path dataFolder;       // persistent data folder; empty: no files kept
    std::string preferencesFile = "preferences.json";
    uint32_t randomSeed = 0;                // 0: seeded from the clock
    std::string productName = "Sketchory";
    std::string version = "0.0.0";
    std::string platform = "Linux";
};

class Engine {
public:
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();          // the most recently created live engine
    static bool HasCurrent();

    // Frame loop.
    void Tick(double realDeltaSeconds);
    void RunFrames(int frames, double stepSeconds);
    using SystemId = uint64_t;
    SystemId AddSystem(FramePhase phase, std::function<void()> run);
    void RemoveSystem(SystemId id);
    bool QuitRequested() const { return quitRequested; }
    void Quit() { quitRequested = true; }
    Broadcast applicationQuitting;     // raised once by Shutdown
    void Shutdown();                   // unloads everything, saves preferences; idempotent

    // Services.
    FrameTime& Time() { return time; }
    const FrameTime& Time() const { return time; }
    Input& GetInput() { return input; }
    Preferences& Prefs() { return prefs; }
    Random& Rng() { return rng; }
    SceneManager& Scenes() { return *scenes; }
    RoutineScheduler& Routines() { return *routines; }
    const EngineConfig& Config() const { return config; }
    const std::filesystem::path& PersistentDataPath() const { return config.dataFolder; }

    // Objects.
    Object* CreateObject(const std::string& name, Scene* scene = nullptr);  // default: active scene
    Object* CreateTemplate(const std::string& name);  // outside every scene: no lifecycle
    Object* Instantiate(const Object& source, Object* parent = nullptr, bool worldPositionStays = false);
    void Destroy(Object* object);      // at the end of this frame, with its children
    void Destroy(Component* component);
    void DontDestroyOnLoad(Object* object);  // moves its root to the persistent scene

    // Finding (loaded scenes, then the persistent one; active objects unless asked).
    Object* Find(const std::string& name) const;
    std::vector<Object*> FindAll(const std::string& name, bool includeInactive = false) const;
    Object* FindWithTag(const std::string& tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObject([&](Object& o) {
            if (found || o.IsDestroyRequested() || (!includeInactive && !o.ActiveInHierarchy())) return;
            found = o.GetComponent<T>();
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject([&](Object& o) {
            if (o.IsDestroyRequested() || (!includeInactive && !o.ActiveInHierarchy())) return;
            for (T* t : o.GetComponents<T>()) out.push_back(t);
        });
        return out;
    }
    void ForEachObject(const std::function<void(Object&)>& visit) const;

    // Lifecycle plumbing used by Object and Component.
    void OnAttached(Component& c);
    void OnActivationChanged(Object& root);
    void OnComponentEnabledChanged(Component& c);
    void DestroySceneObjects(Scene& scene);  // immediate: used by scene unloads
    void OpenPreferences();                  // (re)reads the preference file of the data folder
    void Adopt(Object& root, Scene* scene);  // moves a tree (template or scene) into a scene

private:
    void Activate(Component& c);
    void Deactivate(Component& c);
    void RunSystems(FramePhase phase);
    void FlushDestroyed();
    void DestroyNow(Object& o);
    Object* CloneTree(const Object& source, Object* parent, CloneMap& map);

    EngineConfig config;
    FrameTime time;
    Input input;
    Preferences prefs;
    Random rng;
    std::unique_ptr<RoutineScheduler> routines;
    std::unique_ptr<SceneManager> scenes;
    std::vector<std::unique_ptr<Object>> templates;
    std::vector<Component*> registry;   // every attached component in scenes, creation order
    // Refs, not pointers: a scene unload may free a queued object before the queue is flushed.
    std::vector<Ref<Object>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    struct System {
        SystemId id;
        FramePhase phase;
        std::function<void()> run;
    };
    std::vector<System> systems;
    SystemId lastSystemId = 0;
    bool quitRequested = false;
    bool shutDown = false;
    Engine* previousCurrent = nullptr;
};

// Shorthand for game code: the current engine's time, scenes and preferences.
inline FrameTime& GameTime() { return Engine::Current().Time(); }

}  // namespace engine
