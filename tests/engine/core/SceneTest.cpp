// Scenes: single and additive loads with their notifications, persistent objects,
// background loads with held activation, unloads.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
// Drives the scene manager with builder functions registered in code, then reads the outcome from
// the list of loaded scenes and from the notifications gathered in events. Each registered scene
// creates one object named after itself, so a test can also tell by that object whether the scene
// is there. LoadScene, LoadSceneAsync and UnloadSceneAsync are requests, and the tests run at
// least one Tick before they check the result.
class Marker : public ComponentOf<Marker> {};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto [name, index] : {std::pair{"Start", 0}, std::pair{"Selection Scene", 1}, std::pair{"Quillby", 2},
                                   std::pair{"Daubly Scene", 3}}) {
            // The builder runs later, when a test loads the scene, so it captures its own copy of
            // the name instead of a reference to a loop variable.
            std::string n = name;
            engine.Scenes().Register(n, index, [n](Engine& e, Scene&) {
                e.CreateObject(n + " object")->AddComponent<Marker>();
            });
        }
        engine.Scenes().sceneLoaded.Join([this](Scene& s, LoadSceneMode m) {
            events.push_back("loaded " + s.Name() + (m == LoadSceneMode::Additive ? " +" : ""));
        });
        engine.Scenes().sceneUnloaded.Join([this](Scene& s) { events.push_back("unloaded " + s.Name()); });
    }
    // Names come in the manager's own order, and the tests compare whole lists, so order matters
    // as well as presence.
    std::vector<std::string> LoadedNames() {
        std::vector<std::string> names;
        for (size_t i = 0; i < engine.Scenes().SceneCount(); ++i) names.push_back(engine.Scenes().GetSceneAt(i)->Name());
        return names;
    }
    Engine engine;
    std::vector<std::string> events;
};
using Names = std::vector<std::string>;
}  // namespace

TEST_F(SceneTest, SingleLoadReplacesEverythingAdditiveAddsOnTop) {
    engine.Scenes().LoadScene(1);
    // Both requests wait for the same tick and are carried out in the order made; the other way
    // round, the single load would have removed Quillby again.
    engine.Scenes().LoadSceneAsync("Quillby", LoadSceneMode::Additive);
    engine.Tick(0.016);
    EXPECT_EQ(LoadedNames(), (Names{"Selection Scene", "Quillby"}));
    // An additive load leaves the active scene as it was.
    EXPECT_EQ(engine.Scenes().ActiveScene()->Name(), "Selection Scene");

    engine.Scenes().LoadScene("Daubly Scene");
    engine.Tick(0.016);
    EXPECT_EQ(LoadedNames(), (Names{"Daubly Scene"}));
    EXPECT_EQ(engine.Find("Quillby object"), nullptr);
    EXPECT_NE(engine.Find("Daubly Scene object"), nullptr);
    // The old scenes are unloaded in the order they were loaded, and all of them before the new
    // scene is announced.
    EXPECT_EQ(events, (Names{"loaded Selection Scene", "loaded Quillby +", "unloaded Selection Scene",
                             "unloaded Quillby", "loaded Daubly Scene"}));
}

TEST_F(SceneTest, PersistentObjectsSurviveSingleLoads) {
    engine.Scenes().LoadNow("Start", LoadSceneMode::Single);
    Object* keeper = engine.CreateObject("ServiceManager");
    Object* child = engine.CreateObject("child");
    child->SetParent(keeper);
    Object* ordinary = engine.CreateObject("ordinary");
    // The load may destroy these objects, so they are watched through Ref, which turns false when
    // its object is gone; reading a raw pointer then would be undefined.
    Ref<Object> keep = keeper, kid = child, gone = ordinary;
    engine.DontDestroyOnLoad(child);  // moves the whole tree from its root
    engine.Scenes().LoadScene(1);
    engine.Tick(0.016);
    EXPECT_TRUE(keep);
    EXPECT_TRUE(kid);
    EXPECT_FALSE(gone);
    EXPECT_EQ(engine.Find("ServiceManager"), keeper);
    // Only the child was passed to DontDestroyOnLoad, so finding its parent in the persistent
    // scene shows that the root was moved.
    EXPECT_EQ(keeper->GetScene(), &engine.Scenes().PersistentScene());
}

TEST_F(SceneTest, HeldBackgroundLoadWaitsForActivation) {
    engine.Scenes().LoadNow("Start", LoadSceneMode::Single);
    auto op = engine.Scenes().LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // This must be set before the first tick, since one tick is enough to finish a load that isn't
    // held.
    op->allowSceneActivation = false;
    int completed = 0;
    op->completed.Join([&] { ++completed; });
    engine.RunFrames(10, 0.016);
    EXPECT_FALSE(op->IsDone());
    // A held load stops at 0.9; the rest belongs to the activation, so code that waits for 1.0
    // before allowing it would wait forever.
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_EQ(LoadedNames(), (Names{"Start"}));
    op->allowSceneActivation = true;
    engine.Tick(0.016);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(LoadedNames(), (Names{"Selection Scene"}));
}

TEST_F(SceneTest, UnloadAndUnknownScenes) {
    engine.Scenes().LoadNow("Selection Scene", LoadSceneMode::Single);
    engine.Scenes().LoadNow("Quillby", LoadSceneMode::Additive);
    engine.Scenes().UnloadSceneAsync("Quillby");
    engine.Tick(0.016);
    EXPECT_EQ(LoadedNames(), (Names{"Selection Scene"}));
    LogCapture capture;
    // An unknown name and an unknown index both give null, so a caller must test the result before
    // using it. The tick further down shows that neither left a request behind that would unload
    // the current scene.
    EXPECT_EQ(engine.Scenes().LoadScene("Nowhere"), nullptr);
    EXPECT_EQ(engine.Scenes().LoadScene(42), nullptr);
    EXPECT_TRUE(capture.Contains("Nowhere"));
    engine.Tick(0.016);
    EXPECT_EQ(LoadedNames(), (Names{"Selection Scene"}));
}

TEST_F(SceneTest, LoadRequestedFromALoadNotificationHappensNextFrame) {
    ListenerId id = engine.Scenes().sceneLoaded.Join([this](Scene& s, LoadSceneMode) {
        // The name check keeps Quillby's own load notification from asking for Quillby again,
        // which would add another copy each time.
        if (s.Name() == "Selection Scene") engine.Scenes().LoadSceneAsync("Quillby", LoadSceneMode::Additive);
    });
    engine.Scenes().LoadScene(1);
    // Three frames leave room for the second load and would also bring out an unwanted third one,
    // as the list is compared in full.
    engine.RunFrames(3, 0.016);
    engine.Scenes().sceneLoaded.Leave(id);
    EXPECT_EQ(LoadedNames(), (Names{"Selection Scene", "Quillby"}));
}
