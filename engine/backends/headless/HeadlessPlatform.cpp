/*
 * Plays a script into Input frame by frame and turns drawn frames into PNG files on request. Each
 * PumpEvents call stands for one frame: it works off a pending release or wait, or carries out
 * commands until one takes the frame. A screenshot command only queues its name, and the next
 * Present renders and writes it, so Present has to follow PumpEvents. All drawing shares one
 * raster, which holds the latest rendered frame.
 */
#include "engine/backends/headless/HeadlessPlatform.h"

#include <algorithm>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/gfx/Png.h"
#include "engine/gfx/Texture.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(Options o) : options(std::move(o)) {}

// Without a script this is true from the start. Otherwise the last command must be consumed and
// its wait used up: a closing wait keeps it false until the counters reach zero or below.
bool HeadlessPlatform::ScriptFinished() const {
    return !options.script || (next >= options.script->commands.size() && waitFrames <= 0 && waitSeconds <= 0);
}

bool HeadlessPlatform::PumpEvents(Input& input) {
    // The release of an earlier press comes before waits and commands and takes a frame of its
    // own, so a press spans two frames and the next command runs on the third.
    if (releaseAt) {
        input.PointerReleased(*releaseAt);
        releaseAt.reset();
        return !quit;
    }
    if (waitFrames > 0) {
        --waitFrames;
        return !quit;
    }
    if (waitSeconds > 0) {
        // The remainder may end slightly below zero, which is why the tests here and in
        // ScriptFinished compare with zero by order, not equality.
        waitSeconds -= options.step;
        return !quit;
    }
    if (!options.script) return !quit;
    using K = ScriptCommand::Kind;
    // Carry out commands up to the next one that takes time.
    while (next < options.script->commands.size()) {
        const ScriptCommand& c = options.script->commands[next++];
        switch (c.kind) {
            case K::Down: input.PointerPressed(c.position); return true;
            case K::Move: input.PointerMoved(c.position); return true;
            case K::Up: input.PointerReleased(c.position); return true;
            case K::Press: {
                // The position is looked up when the command runs, not when the script is parsed,
                // so it reflects the interface at that moment. A name that isn't found, or an
                // unset locate, is logged and the script goes on within the same frame.
                std::optional<glm::vec2> at = locate ? locate(c.text) : std::nullopt;
                if (!at) {
                    Log::Error("script line " + std::to_string(c.line) + ": no interface element named \"" + c.text + "\"");
                    break;
                }
                input.PointerPressed(*at);
                releaseAt = *at;
                return true;
            }
            // A tapped key or button goes down and up within its frame.
            case K::Key: input.KeyPressed(c.text); input.KeyReleased(c.text); return true;
            case K::KeyDown: input.KeyPressed(c.text); return true;
            case K::KeyUp: input.KeyReleased(c.text); return true;
            case K::Button: input.ButtonPressed(c.text); input.ButtonReleased(c.text); return true;
            case K::ButtonDown: input.ButtonPressed(c.text); return true;
            case K::ButtonUp: input.ButtonReleased(c.text); return true;
            case K::Stick:
                input.AxisMoved("leftx", c.position.x);
                input.AxisMoved("lefty", c.position.y);
                return true;
            // The current frame counts as the first one waited: wait 3 stores 2, returns, and two
            // more calls count down. With wait 0 the next command runs in this same frame.
            case K::WaitFrames: waitFrames = (long long)c.amount - 1; if (c.amount >= 1) return true; break;
            // Here too the current frame is already paid for: with a step of 0.25, wait 1s stores
            // 0.75 and takes four frames in all.
            case K::WaitSeconds: waitSeconds = c.amount - options.step; if (c.amount > 0) return true; break;
            case K::Screenshot: pendingShots.push_back(c.text); return true;
            case K::Quit: quit = true; return false;
        }
    }
    return !quit;
}

void HeadlessPlatform::Present(const DrawList& frame) {
    // TakeScreenshot rasterises for itself, so a frame with queued shots isn't drawn here as well.
    if (options.renderEveryFrame && pendingShots.empty()) Rasterise(frame);
    for (const std::string& name : pendingShots) TakeScreenshot(name, frame);
    pendingShots.clear();
}

void HeadlessPlatform::Rasterise(const DrawList& frame) {
    // Render clears every pixel, so the image is only reallocated when the screen's size changes.
    if (raster.Width() != std::max(options.screenSize.x, 1) || raster.Height() != std::max(options.screenSize.y, 1))
        raster.Resize(options.screenSize.x, options.screenSize.y);
    raster.Render(frame, [](const Texture* t) { return TexelSourceOf(*t); });
}

bool HeadlessPlatform::TakeScreenshot(const std::string& name, const DrawList& frame) {
    if (options.screenshotDir.empty()) {
        Log::Warning("screenshot \"" + name + "\" skipped: no screenshot folder was given");
        return false;
    }
    Rasterise(frame);
    std::vector<uint8_t> png = EncodePng(raster.Pixels().data(), raster.Width(), raster.Height(), 4, RowOrder::BottomUp);
    std::string error;
    std::filesystem::path file = std::filesystem::path(options.screenshotDir) / name;
    if (!Files::WriteAtomic(file, png, &error)) {
        Log::Error("screenshot not written: " + error);
        return false;
    }
    // The callback gets the shared raster by reference; the next Rasterise overwrites its pixels.
    if (screenshotTaken) screenshotTaken(name, raster);
    return true;
}

bool HeadlessPlatform::OpenURL(const std::string& url) {
    Log::Info("headless: would open " + url);
    return false;
}

}  // namespace engine
