// Component lifecycle order, activation, destruction at the end of the frame, copies.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using namespace engine;

namespace {
// Where Recorder writes: a global, since components made by Instantiate or a scene callback are
// not handed the fixture's log. It is null outside a running test, and then notes are dropped.
std::vector<std::string>* journal = nullptr;

// Logs each lifecycle call as "id:Call". A cloned Recorder carries the id along, so a copy of
// template t also writes "t:" lines. onUpdate runs after the Update line is logged, so whatever it
// notes comes later in the log.
class Recorder : public ComponentOf<Recorder> {
public:
    explicit Recorder(std::string id = "r") : id(std::move(id)) {}
    std::string id;
    int counter = 0;
    std::function<void(Recorder&)> onUpdate;
    void Note(const std::string& what) {
        if (journal) journal->push_back(id + ":" + what);
    }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        ++counter;
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    // Clears the pointer before the fixture's members are destroyed, so an OnDestroy run by the
    // engine's own destructor would no longer reach log.
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
    Engine engine;
};

using Lines = std::vector<std::string>;
}  // namespace

TEST_F(LifecycleTest, OrderOverALife) {
    Object* o = engine.CreateObject("a");
    o->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent on an active object; Start waits for the first
    // Tick and goes before the first Update.
    EXPECT_EQ(log, (Lines{"r:Awake", "r:OnEnable"}));
    engine.Tick(1 / 60.0);
    engine.Tick(1 / 60.0);
    o->SetActive(false);
    o->SetActive(true);
    Ref<Object> ref = o;
    engine.Destroy(o);
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    EXPECT_EQ(engine.Find("a"), nullptr) << "but finding skips it at once";
    engine.Tick(1 / 60.0);
    EXPECT_FALSE(ref);
    EXPECT_EQ(log, (Lines{"r:Awake", "r:OnEnable", "r:Start", "r:Update", "r:Update", "r:OnDisable", "r:OnEnable",
                          "r:OnDisable", "r:OnDestroy"}));
    EXPECT_EQ(engine.Find("a"), nullptr);
}

TEST_F(LifecycleTest, InstantiatedInactiveWakesWhenActivated) {
    Object* tmpl = engine.CreateTemplate("t");
    tmpl->AddComponent<Recorder>("t");
    tmpl->SetActive(false);
    EXPECT_TRUE(log.empty()) << "templates get no lifecycle";

    // The copy takes over the template's inactive state, so its Awake waits for SetActive(true).
    Object* copy = engine.Instantiate(*tmpl);
    engine.Tick(1 / 60.0);
    EXPECT_TRUE(log.empty()) << "an inactive copy is not awoken";
    copy->SetActive(true);
    EXPECT_EQ(log, (Lines{"t:Awake", "t:OnEnable"}));
    engine.Tick(1 / 60.0);
    EXPECT_EQ(log, (Lines{"t:Awake", "t:OnEnable", "t:Start", "t:Update"}));
}

TEST_F(LifecycleTest, DisabledComponentAwakesButIsNotEnabled) {
    Object* o = engine.CreateObject("a");
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    r->SetEnabled(false);
    o->SetActive(true);
    engine.Tick(1 / 60.0);
    // Activation wakes even a disabled component; OnEnable, Start and Update wait until it is
    // enabled, and Tick alone does not bring them.
    EXPECT_EQ(log, (Lines{"r:Awake"}));
    r->SetEnabled(true);
    engine.Tick(1 / 60.0);
    EXPECT_EQ(log, (Lines{"r:Awake", "r:OnEnable", "r:Start", "r:Update"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildren) {
    Object* parent = engine.CreateObject("p");
    Object* child = engine.CreateObject("c");
    child->SetParent(parent);
    child->AddComponent<Recorder>("c");
    // A child is active when its own flag and its parent's state both allow it. Its own flag stays
    // set here, yet the parent's change sends OnDisable and later OnEnable down. Start is missing
    // from the log as there is no Tick.
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->ActiveSelf());
    parent->SetActive(true);
    EXPECT_EQ(log, (Lines{"c:Awake", "c:OnEnable", "c:OnDisable", "c:OnEnable"}));
}

TEST_F(LifecycleTest, DestroyFromOwnUpdateTakesEffectAtEndOfFrame) {
    Object* a = engine.CreateObject("a");
    Object* b = engine.CreateObject("b");
    auto* ra = a->AddComponent<Recorder>("a");
    b->AddComponent<Recorder>("b");
    Ref<Recorder> refA = ra;
    // Runs inside a's first Update. Destroy merely queues, so self can still be used for the Note
    // after it. b comes later in the order: it has had its Start, as both Starts go first in this
    // Tick, but must get no Update.
    ra->onUpdate = [&](Recorder& self) {
        self.GetEngine().Destroy(&self.GetObject());
        self.GetEngine().Destroy(b);  // another object, later in the update order
        self.Note("still-alive");
    };
    engine.Tick(1 / 60.0);
    EXPECT_FALSE(refA);
    Lines expected{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start", "b:Start",
                   "a:Update", "a:still-alive", "a:OnDisable", "a:OnDestroy", "b:OnDisable", "b:OnDestroy"};
    EXPECT_EQ(log, expected) << "b is not updated once its destruction was asked";
}

TEST_F(LifecycleTest, DestroyDuringBroadcastIsSafe) {
    Broadcast ping;
    Object* a = engine.CreateObject("a");
    a->AddComponent<Recorder>();
    int calls = 0;
    ListenerId first = ping.Join([&] {
        ++calls;
        engine.Destroy(a);
    });
    ListenerId second = 0;
    // The lambda holds second by reference and reads it when it runs, after Join has assigned the
    // id; a copy would still be 0.
    second = ping.Join([&] {
        ++calls;
        ping.Leave(first);
        ping.Leave(second);
        ping.Join([&] { calls += 100; });  // joins for the next raise only
    });
    ping.Raise();
    EXPECT_EQ(calls, 2);
    engine.Tick(1 / 60.0);
    EXPECT_EQ(engine.Find("a"), nullptr);
    ping.Raise();
    // The two earlier listeners have left, so just the new one runs: 2 + 100. Had first stayed,
    // this would be 103.
    EXPECT_EQ(calls, 102);
    EXPECT_EQ(ping.ListenerCount(), 1u);
}

TEST_F(LifecycleTest, InstantiateIsAnIndependentDeepCopy) {
    class Holder : public ComponentOf<Holder> {
    public:
        std::vector<int> data{1, 2, 3};
        Object* partner = nullptr;  // points inside the copied tree
        // Copying members leaves partner pointing at the original's child; Remap swaps it for the
        // child's counterpart in the copy. Without it the partner check below would find kid.
        void RemapReferences(const CloneMap& map) override { map.Remap(partner); }
    };
    Object* src = engine.CreateObject("src");
    Object* kid = engine.CreateObject("kid");
    kid->SetParent(src);
    kid->GetTransform().SetLocalPosition({1, 2, 3});
    auto* h = src->AddComponent<Holder>();
    h->partner = kid;

    Object* copy = engine.Instantiate(*src);
    auto* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    ASSERT_EQ(copy->Children().size(), 1u);
    EXPECT_EQ(hc->partner, copy->Child(0));
    EXPECT_EQ(copy->Child(0)->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    hc->data.push_back(4);
    copy->Child(0)->GetTransform().SetLocalPosition({9, 9, 9});
    EXPECT_EQ(h->data.size(), 3u);
    EXPECT_EQ(kid->GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
}

TEST_F(LifecycleTest, FindByTypeAndName) {
    Object* a = engine.CreateObject("DaublyManager");
    a->AddComponent<Recorder>("x");
    Object* hidden = engine.CreateObject("hidden");
    hidden->AddComponent<Recorder>("y");
    hidden->SetActive(false);
    EXPECT_EQ(engine.Find("DaublyManager"), a);
    EXPECT_EQ(engine.Find("hidden"), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Recorder>()->id, "x");
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(LifecycleTest, DestroyStillQueuedWhenTheSceneGoesIsSafe) {
    engine.Scenes().Register("A", 0, [](Engine& e, Scene&) { e.CreateObject("a")->AddComponent<Recorder>("a"); });
    engine.Scenes().LoadNow("A", LoadSceneMode::Single);
    Object* a = engine.Find("a");
    ASSERT_NE(a, nullptr);
    engine.Destroy(a->GetComponent<Recorder>());  // queued for the end of the frame...
    engine.Destroy(a);
    // Unloading destroys the old object while the queue still names it and its component. The
    // following Tick must pass over those entries, or OnDestroy would run twice for the old one.
    engine.Scenes().LoadNow("A", LoadSceneMode::Single);  // ...but the scene goes first
    engine.Tick(1 / 60.0);
    // Shutdown destroys the new object while journal is still set, which gives the second of the
    // two counted lines.
    engine.Shutdown();
    EXPECT_EQ(std::count(log.begin(), log.end(), "a:OnDestroy"), 2) << "the old and the new object, once each";
}
