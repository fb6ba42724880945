// A small world for the parents' side: a real engine with the overlay's pieces built by
// hand (the gate with its ten digit buttons, the settings with its panels), analytics
// recorded in memory, links recorded instead of opened, and helpers to answer the gate.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/Analytics.h"
#include "game/services/OutsideServices.h"
#include "game/settings/ParentalControl.h"
#include "game/settings/Settings.h"

namespace parentstest {

// One analytics call, kept as copies so that a test can look at it after the caller's arguments
// are gone.
struct RecordedEvent {
    std::string name;
    std::vector<Quillby::Sketchory::AnalyticsParameter> parameters;
    // Returns the first matching parameter that holds a string or an int, with ints written in
    // decimal, so 4 reads as "4". An absent key, or a value of another type, gives "<missing>",
    // which makes a failed comparison easy to read.
    std::string Text(const std::string& key) const {
        for (const auto& p : parameters)
            if (p.name == key) {
                if (auto* s = std::get_if<std::string>(&p.value)) return *s;
                if (auto* i = std::get_if<int>(&p.value)) return std::to_string(*i);
            }
        return "<missing>";
    }
};

// Events are appended in call order, so events.back() is the latest one. Tests rely on that to
// check what a single click reported.
struct MemorySink : Quillby::Sketchory::AnalyticsSink {
    std::vector<RecordedEvent> events;
    std::vector<std::pair<std::string, std::string>> properties;
    void Event(const std::string& name, const std::vector<Quillby::Sketchory::AnalyticsParameter>& parameters) override {
        events.push_back({name, parameters});
    }
    void UserProperty(const std::string& name, const std::string& value) override { properties.push_back({name, value}); }
    int Count(const std::string& name) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& e : events) n += e.name == name;
        return n;
    }
};

struct ParentsWorld {
    // The engine is built in the initialiser list because BuildGate creates its objects in it. The
    // sink and the link opener are installed before BuildGate, which already runs a frame.
    explicit ParentsWorld(uint32_t seed = 1) : engine(Config(seed)) {
        sink = std::make_shared<MemorySink>();
        Quillby::Sketchory::Analytics::SetSink(sink);
        Quillby::Sketchory::OutsideServices::SetLinks(std::make_shared<Quillby::Sketchory::FunctionLinkOpener>(
            [this](const std::string& url) {
                opened.push_back(url);
                return true;
            }));
        BuildGate();
    }
    // The services are static and outlive this world, while the link opener holds a pointer to it.
    // The destructor body runs before the members are destroyed, so the opener is replaced while
    // the list it writes to still exists.
    ~ParentsWorld() {
        Quillby::Sketchory::Analytics::SetSink(nullptr);
        Quillby::Sketchory::OutsideServices::SetLinks(nullptr);
    }

    // Static because it runs before any member exists. The seed decides the gate's questions, and
    // the product name and version turn up in the feedback mail's subject.
    static engine::EngineConfig Config(uint32_t seed) {
        engine::EngineConfig c;
        c.randomSeed = seed;
        c.productName = "Sketchory";
        c.version = "1.2.3";
        return c;
    }

    void BuildGate() {
        engine::Object* holder = engine.CreateObject("ParentalControl");
        gate = holder->AddComponent<Quillby::Sketchory::ParentalControl>();
        panel = engine.CreateObject("ParentalPanel");
        panel->SetParent(holder, false);
        panel->AddComponent<Quillby::Sketchory::ParentalControlBannerAdHandler>();
        gate->Panel = panel;
        auto text = [&](const char* name, engine::Object* parent) {
            engine::Object* o = engine.CreateObject(name);
            o->SetParent(parent, false);
            return o->AddComponent<engine::Text>();
        };
        gate->Q1 = text("Q1", panel);
        gate->Q2 = text("Q2", panel);
        answerBox = engine.CreateObject("AnswerBox");
        answerBox->SetParent(panel, false);
        gate->UserAnswer = text("UserAnswer", answerBox);
        // Position j in both lists is the button for digit j. Tap indexes by digit, so this order
        // must hold.
        for (int j = 0; j < 10; ++j) {
            engine::Object* b = engine.CreateObject("Digit " + std::to_string(j));
            b->SetParent(panel, false);
            digits.push_back(b->AddComponent<engine::Button>());
            gate->AnsOp.push_back(digits.back());
        }
        panel->SetActive(false);
        Frame();  // the gate registers itself on its first frame
    }

    // The settings of an overlay with its three panels (all hidden) and one tab.
    Quillby::Core::Settings* AddSettings() {
        engine::Object* o = engine.CreateObject("Settings");
        auto* s = o->AddComponent<Quillby::Core::Settings>();
        // Each panel is hidden before its field points to it, and all four fields are filled
        // before the frame below. After that frame, tests expect the start-up work to be done,
        // such as the privacy notice showing.
        for (auto [field, name] : {std::pair{&s->SettingPanel, "SettingPanel"}, {&s->RateUsPanel, "RateUsPanel"},
                                   {&s->PrivacyPopUp, "PrivacyPopUp"}, {&s->LoadingPanel, "LoadingPanel"}}) {
            engine::Object* p = engine.CreateObject(name);
            p->SetActive(false);
            field->Reset(p);
        }
        Frame();
        return s;
    }

    // Adds the two numbers as shown to the player instead of reading CorrectAns. std::stoi throws
    // on text that is not a number, so a question must have been opened first.
    int Sum() const { return std::stoi(gate->Q1->text) + std::stoi(gate->Q2->text); }
    void Tap(int digit) { digits[size_t(digit)]->Press(); }
    void Frame() { engine.Tick(1.0 / 60.0); }
    // Adding 0.5 rounds to the nearest frame, so a float product just under a whole number does
    // not lose one: 0.3 s gives 18 frames, 3.1 s gives 186.
    void Seconds(float s) {
        for (int i = 0; i < int(s * 60.0f + 0.5f); ++i) Frame();
    }

    // Declared first and so destroyed last. The raw pointers below refer to objects made in this
    // engine and are good only as long as it lives.
    engine::Engine engine;
    std::shared_ptr<MemorySink> sink;
    std::vector<std::string> opened;
    Quillby::Sketchory::ParentalControl* gate = nullptr;
    engine::Object* panel = nullptr;
    engine::Object* answerBox = nullptr;
    std::vector<engine::Button*> digits;
};

}  // namespace parentstest
