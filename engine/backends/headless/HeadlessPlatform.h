// Headless backend: a fixed-size screen, a fixed frame step and input from a script, so a
// run is reproducible to the pixel. It renders nothing itself yet beyond keeping the last
// frame's draw list; screenshots go through the hook the app sets.
//   Implemented: [X] fixed clock  [X] scripted pointer, presses and keys  [X] screenshot requests
//   Missing:     [ ] software rasteriser of the draw list (the graphics layer brings it)
#pragma once
#include <functional>
#include <optional>

#include "engine/backends/Platform.h"
#include "engine/backends/headless/InputScript.h"

namespace engine {

class HeadlessPlatform : public Platform {
public:
    struct Options {
        glm::ivec2 screenSize{1920, 1080};
        double step = 1.0 / 60.0;
        std::optional<InputScript> script;
    };
    explicit HeadlessPlatform(Options options);

    const char* Name() const override { return "headless"; }
    bool PumpEvents(Input& input) override;
    void Present(const DrawList& frame) override;
    glm::ivec2 ScreenSize() const override { return options.screenSize; }
    bool OpenURL(const std::string& url) override;  // logged, never opened
    double FrameDelta() override { return options.step; }

    // Hooks the app provides: where an interface element named `name` is on screen, and
    // what a screenshot does.
    std::function<std::optional<glm::vec2>(const std::string& name)> locate;
    std::function<void(const std::string& fileName, const DrawList& frame)> screenshot;

    bool ScriptFinished() const;
    const DrawList& LastFrame() const { return last; }
    int FramesPresented() const { return presented; }

private:
    Options options;
    size_t next = 0;
    long long waitFrames = 0;
    double waitSeconds = 0;
    bool quit = false;
    std::vector<std::string> pendingShots;
    std::optional<glm::vec2> releaseAt;  // a press lifts the pointer on the next frame
    DrawList last;
    int presented = 0;
};

}  // namespace engine
