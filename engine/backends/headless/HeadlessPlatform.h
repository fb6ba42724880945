// Headless backend: a fixed-size screen, a fixed frame step and input from a script, so a
// run is reproducible to the pixel. Frames are rasterised in software when a screenshot
// asks for one (the script's `screenshot NAME`), and written as PNG files, or every frame
// when the options ask for it.
//   Implemented: [X] fixed clock  [X] scripted pointer, presses, keys, controller buttons and stick
//                [X] software rendering of screenshot frames  [X] PNG screenshots
//   Missing:     [ ] audio output (the headless audio device keeps time only)
#pragma once
#include <functional>
#include <optional>

#include "engine/backends/Platform.h"
#include "engine/backends/headless/InputScript.h"
#include "engine/backends/headless/SoftwareRasterizer.h"

namespace engine {

class HeadlessPlatform : public Platform {
public:
    struct Options {
        glm::ivec2 screenSize{1920, 1080};
        double step = 1.0 / 60.0;
        std::optional<InputScript> script;
        std::string screenshotDir;  // empty: screenshots are skipped with a warning
        // Rasterise every presented frame, so frame times include drawing as in a window.
        bool renderEveryFrame = false;
    };
    explicit HeadlessPlatform(Options options);

    const char* Name() const override { return "headless"; }
    bool PumpEvents(Input& input) override;
    void Present(const DrawList& frame) override;
    glm::ivec2 ScreenSize() const override { return options.screenSize; }
    bool OpenURL(const std::string& url) override;  // logged, never opened
    std::vector<std::string> PreferredLocales() const override { return locales; }
    std::vector<std::string> locales;  // what PreferredLocales reports (none: the game's default)
    double FrameDelta() override { return options.step; }

    // Where an interface element named `name` is on screen (the app plugs the interface in).
    std::function<std::optional<glm::vec2>(const std::string& name)> locate;
    // Called for every screenshot taken, after its file is written (tests look at pixels).
    std::function<void(const std::string& fileName, const SoftwareRasterizer& image)> screenshotTaken;

    // Renders `frame` in software and writes it to screenshotDir/fileName; false (and a
    // log line) when it cannot be written.
    bool TakeScreenshot(const std::string& fileName, const DrawList& frame);

    bool ScriptFinished() const;

private:
    void Rasterise(const DrawList& frame);
    Options options;
    size_t next = 0;
    long long waitFrames = 0;
    double waitSeconds = 0;
    bool quit = false;
    std::vector<std::string> pendingShots;
    std::optional<glm::vec2> releaseAt;  // a press lifts the pointer on the next frame
    SoftwareRasterizer raster{1, 1};
};

}  // namespace engine
