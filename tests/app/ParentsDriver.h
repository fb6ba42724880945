// Drives the running game as a parent would, for the headless scene tests: taps on named
// interface elements at given frames, links recorded instead of opened.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "game/settings/ParentalControl.h"

namespace parentsdriver {

struct Step {
    int frame;
    std::function<void(engine::Engine&)> act;
};

inline void Tap(engine::Engine& e, const std::string& name) {
    auto at = engine::LocateInterfaceElement(e, name);
    ASSERT_TRUE(at) << name << " is on screen";
    e.GetInput().PointerPressed(*at);
    e.GetInput().PointerReleased(*at);
}

inline bool Shows(engine::Engine& e, const std::string& name) {
    engine::Object* o = e.Find(name);
    return o && o->ActiveInHierarchy();
}

inline int RightDigit() { return Quillby::Sketchory::ParentalControl::Current()->CorrectAns; }

// Runs the game headless with `o`, playing `steps` (in frame order) after their frames and
// recording every link the game opens; true when the run ended well and every step ran.
inline bool RunAsParent(app::Options o, const std::vector<Step>& steps, std::vector<std::string>& opened) {
    o.headless = true;
    o.openUrl = [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    size_t next = 0;
    o.afterFrame = [&](engine::Engine& e, int frame) {
        while (next < steps.size() && steps[next].frame == frame) steps[next++].act(e);
    };
    testing::internal::CaptureStdout();
    const int status = app::RunGame(o);
    testing::internal::GetCapturedStdout();
    return status == 0 && next == steps.size();
}

}  // namespace parentsdriver
