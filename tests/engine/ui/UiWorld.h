// A small interface world for the interface tests: a real engine, a screen of a given
// size, one canvas with a scaler and helpers to build boxes and drive the pointer one
// frame at a time.
#pragma once
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/gfx/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

inline void SetScreen(int w, int h) { engine::Screen::Set({w, h, 0, 0, float(w), float(h)}); }

struct UiWorld {
    explicit UiWorld(int w = 1792, int h = 1008, float match = 0.0f) {
        SetScreen(w, h);
        root = engine.CreateObject("Canvas");
        canvas = root->AddComponent<engine::Canvas>();
        scaler = root->AddComponent<engine::CanvasScaler>();
        scaler->matchWidthOrHeight = match;
        rootRect = root->GetComponent<engine::RectTransform>();
    }

    // A box with an Image, centred on `parent` (the canvas when null) unless moved.
    engine::RectTransform* Box(const std::string& name, engine::Object* parent = nullptr, glm::vec2 at = {0, 0},
                               glm::vec2 size = {100, 100}) {
        engine::RectTransform* rt = engine::CreateUiObject(engine, name, parent ? parent : root);
        rt->GetObject().AddComponent<engine::Image>();
        rt->SetAnchoredPosition(at);
        rt->SetSizeDelta(size);
        return rt;
    }
    engine::RectTransform* Empty(const std::string& name, engine::Object* parent = nullptr, glm::vec2 size = {100, 100}) {
        engine::RectTransform* rt = engine::CreateUiObject(engine, name, parent ? parent : root);
        rt->SetSizeDelta(size);
        return rt;
    }

    void Frame() { engine.Tick(1.0 / 60.0); }
    void Down(glm::vec2 p) { engine.GetInput().PointerPressed(p), Frame(); }
    void Move(glm::vec2 p) { engine.GetInput().PointerMoved(p), Frame(); }
    void Up(glm::vec2 p) { engine.GetInput().PointerReleased(p), Frame(); }
    void Click(glm::vec2 p) { Down(p), Up(p); }
    // Press at `from`, move in `steps` frames to `to`, release there.
    void Drag(glm::vec2 from, glm::vec2 to, int steps) {
        Down(from);
        for (int i = 1; i <= steps; ++i) Move(from + (to - from) * (float(i) / float(steps)));
        Up(to);
    }
    engine::EventSystem& Events() { return *engine::EventSystem::Of(engine); }

    engine::Engine engine;
    engine::Object* root = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::CanvasScaler* scaler = nullptr;
    engine::RectTransform* rootRect = nullptr;
};

}  // namespace uitest
