// SDL2 backend: a window with SDL's GPU renderer, pointer and key events, the wall clock,
// the preference folder and the URL opener. The only part of the game that sees SDL.
//   Implemented: [X] window, resize, high-DPI output size  [X] mouse (touch arrives as mouse)
//                [X] keys, pressed and released  [X] game controllers with hot-plug (SdlControllers.cpp)
//                [X] textured, vertex-coloured geometry via SDL_RenderGeometry with
//                the four blend modes  [X] texture uploads only when a texture changed
//                [X] clip rectangles  [X] open URL  [X] preference path  [X] preferred locales
//                [X] the executable's folder  [X] frames paced by the game, started early by input
//                [X] rumble on the first game controller or haptic device that has it (SdlOutside.cpp)
//   Missing:     [ ] multi-touch (SDL turns the first finger into mouse events; one pointer is all we use)
//   Audio is SdlAudio.h; text is SdlFont.h.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/Platform.h"

namespace engine {

class SdlPlatform : public Platform {
public:
    // Null (and *error set) when no display can be opened; the caller may go headless.
    static std::unique_ptr<SdlPlatform> Create(const std::string& title, glm::ivec2 size, std::string* error);
    // The same backend on SDL's "offscreen" video driver (no display needed) with the named
    // SDL renderer ("opengl", "software", ...): for measuring the real upload and drawing.
    // Null (and *error set) when that driver or renderer is unavailable.
    static std::unique_ptr<SdlPlatform> CreateOffscreen(glm::ivec2 size, const std::string& renderer,
                                                        std::string* error);
    // SDL's per-user folder for this game, created if missing; empty when unavailable.
    static std::string PreferencePath(const std::string& organisation, const std::string& application);
    // The folder holding the running executable (with a trailing separator); empty when unknown.
    static std::string BasePath();
    ~SdlPlatform() override;

    const char* Name() const override { return "sdl2"; }
    bool PumpEvents(Input& input) override;
    // Without vsync (the default: see Open) frames are paced here, one per display refresh,
    // and start early when input arrives (FramePacer).
    bool WaitForNextFrame(Input& input) override;
    void Present(const DrawList& frame) override;
    glm::ivec2 ScreenSize() const override;
    bool OpenURL(const std::string& url) override;
    std::vector<std::string> PreferredLocales() const override;
    bool Rumble(float strength, int milliseconds) override;
    double FrameDelta() override;
    double LastSwapSeconds() const override;
    // Uploads `texture` now if it changed since its last upload (as Present does for each
    // texture it draws) and waits until the renderer has taken its pixels.
    bool UploadNow(const Texture& texture);
    std::string RendererName() const;
    // The pixels of the last presented frame (RGBA, top row first; empty when the renderer
    // cannot read them back), for checking what a frame showed.
    std::vector<uint8_t> ReadFrame() const;

private:
    SdlPlatform() = default;
    static std::unique_ptr<SdlPlatform> Open(const std::string& title, glm::ivec2 size, bool offscreen,
                                             std::string* error);
    struct State;
    std::unique_ptr<State> state;
    struct Rumbler;
    std::unique_ptr<Rumbler> rumbler;  // opened on the first Rumble
    struct Controllers;
    std::unique_ptr<Controllers> controllers;
};

}  // namespace engine
