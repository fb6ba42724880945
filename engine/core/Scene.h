// Scenes: registered by name and build index with a builder that creates their objects
// ("what a scene editor would store"), loaded alone (every other scene is unloaded,
// persistent objects aside) or added, in the background with held activation, and
// unloaded. Requests take effect at the end of the frame; background loads take at least
// one frame. Loaded and unloaded notifications reach listeners after the fact.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Engine;
class Object;

enum class LoadSceneMode { Single, Additive };

class Scene {
public:
    const std::string& Name() const { return name; }
    int BuildIndex() const { return buildIndex; }  // -1 for the persistent scene
    bool IsLoaded() const { return loaded; }
    std::vector<Object*> RootObjects() const;
    const std::vector<std::unique_ptr<Object>>& Objects() const { return objects; }

private:
    friend class Engine;
    friend class SceneManager;
    friend class Object;
    std::string name;
    int buildIndex = -1;
    bool loaded = false;
    std::vector<std::unique_ptr<Object>> objects;
};

// A pending load or unload. The manager owns it; callers hold a shared pointer.
class SceneOperation {
public:
    bool allowSceneActivation = true;  // false holds a load at progress 0.9
    bool IsDone() const { return done; }
    float Progress() const { return progress; }
    Broadcast completed;               // raised once, right after the load or unload

private:
    friend class SceneManager;
    enum class Kind { Load, Unload } kind = Kind::Load;
    std::string sceneName;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool background = false;
    long long requestedFrame = 0;
    bool done = false;
    float progress = 0.0f;
};

class SceneManager {
public:
    using Builder = std::function<void(Engine&, Scene&)>;
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Registration (at start-up). Names and indices must be unique.
    void Register(const std::string& name, int buildIndex, Builder builder);
    bool IsRegistered(const std::string& name) const;
    std::string NameOfBuildIndex(int buildIndex) const;  // empty when unknown

    // Requests. Unknown names are logged and ignored (the result is null).
    std::shared_ptr<SceneOperation> LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneOperation> LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneOperation> LoadSceneAsync(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<SceneOperation> UnloadSceneAsync(const std::string& name);

    // Loaded scenes, in load order; the persistent scene is not among them.
    Scene* ActiveScene() const { return active; }
    void SetActiveScene(Scene* scene) { active = scene; }
    Scene* GetSceneByName(const std::string& name) const;
    size_t SceneCount() const { return scenes.size(); }
    Scene* GetSceneAt(size_t i) const { return scenes[i].get(); }
    Scene& PersistentScene() { return *persistent; }  // objects that survive scene changes
    std::vector<Scene*> AllScenes() const;             // loaded ones, then the persistent one

    Event<Scene&, LoadSceneMode> sceneLoaded;
    Event<Scene&> sceneUnloaded;
    // Raised with a scene's name as its build begins, once the scenes it replaces are gone:
    // the moment to start work the builder will want (decoding its pictures).
    Event<const std::string&> sceneBuilding;

    // Frame-loop hook: carries out the requests that are due. Called at the end of a frame.
    void ProcessRequests();
    // Builds a scene at once (start-up and tests). Same as a load, without waiting.
    Scene* LoadNow(const std::string& name, LoadSceneMode mode);
    // Where CreateObject puts objects by default: the scene being built, else the active one.
    Scene* DefaultSceneForNewObjects() const;
    void UnloadAll();  // shutdown: every scene and the persistent objects, without notifications

private:
    struct Entry {
        std::string name;
        int buildIndex;
        Builder builder;
    };
    std::shared_ptr<SceneOperation> Request(const std::string& name, LoadSceneMode mode, bool background);
    void Unload(Scene& scene, bool notify = true);
    const Entry* Find(const std::string& name) const;

    Engine& engine;
    std::vector<Entry> registry;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::unique_ptr<Scene> persistent;
    Scene* active = nullptr;
    Scene* building = nullptr;
    std::vector<std::shared_ptr<SceneOperation>> pending;
};

}  // namespace engine
