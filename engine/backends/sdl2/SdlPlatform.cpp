#include "engine/backends/sdl2/SdlPlatform.h"

#include "engine/backends/sdl2/SdlControllers.h"
#include "engine/backends/sdl2/SdlRumbler.h"
#include "engine/backends/sdl2/SdlTextureSpares.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/core/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/gfx/Texture.h"

namespace engine {

namespace {
// One GPU texture per engine texture, uploaded again when the engine texture's
// UpdateCount moves on; dropped when the engine texture goes, or when frames no longer
// draw it and the undrawn ones exceed their budget (Evict).
struct GpuTexture {
    SDL_Texture* texture = nullptr;
    // The engine texture's UpdateCount at the last upload; a difference means the pixels must be
    // sent again.
    uint64_t uploaded = 0;
    int width = 0, height = 0;
    TextureFormat format = TextureFormat::RGBA32;
    FilterMode filter = FilterMode::Bilinear;
    // Frame number of the last use, compared with State::frame when evicting.
    long long lastFrame = 0;
};
}  // namespace

namespace {
// SDL's name of a key in lower case: "return", "up", "z".
std::string KeyName(SDL_Keycode sym) {
    std::string name = SDL_GetKeyName(sym);
    // The unsigned char parameter matters: names may hold UTF-8 bytes above 127, which as negative
    // chars are not valid input for tolower.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// The system's background and terminating events must be answered before SDL_PollEvent
// would deliver them (the process may be frozen by then), so they are watched as pushed.
int WatchSuspend(void* userdata, SDL_Event* e) {
    if (e->type == SDL_APP_WILLENTERBACKGROUND || e->type == SDL_APP_DIDENTERBACKGROUND || e->type == SDL_APP_TERMINATING) {
        auto* platform = static_cast<SdlPlatform*>(userdata);
        if (platform->whenSuspending) platform->whenSuspending();
    }
    // SDL ignores what a watch returns, so the event still reaches the queue.
    return 1;
}

// Serials of engine textures destroyed since the last frame, from any thread.
std::mutex destroyedMutex;
// Points at the destroyed list of the platform opened last, and is null when there is none to
// tell. Read and written under destroyedMutex.
std::vector<uint64_t>* destroyedSerials = nullptr;
void NoteDestroyed(uint64_t serial) {
    std::lock_guard lock(destroyedMutex);
    if (destroyedSerials) destroyedSerials->push_back(serial);
}
}  // namespace

struct SdlPlatform::State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unordered_map<uint64_t, GpuTexture> textures;  // by Texture::Serial()
    SdlTextureSpares spares{[](void* t) { SDL_DestroyTexture(static_cast<SDL_Texture*>(t)); }};  // for new textures of their size
    std::vector<uint64_t> destroyed;  // guarded by destroyedMutex
    long long frame = 0;
    SDL_Texture* Upload(const Texture& t);
    void Retire(GpuTexture& g);
    void RetireDestroyed();
    void Evict();
    struct IdleTexture {  // one the last frame did not draw, for Evict
        long long lastFrame;
        uint64_t serial;
        size_t bytes;
        bool operator<(const IdleTexture& o) const { return lastFrame < o.lastFrame; }
    };
    std::vector<IdleTexture> idle;  // kept between frames: Evict runs every frame
    Uint64 lastCounter = 0;
    double lastSwapSeconds = 0;  // SDL_RenderPresent of the last frame
    bool vsync = false;          // SDL_RenderPresent waits for the refresh: no pacing of our own
    FramePacer pacer;
    double frameStart = 0;       // seconds, SDL's counter
    InputWaiting waiting = InputWaiting::Nothing;  // what the pumps since the frame began brought
    bool quit = false;
    double Now() const { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }
    void Saw(InputWaiting w) { waiting = std::max(waiting, w); }
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_BlendMode premultiplied = SDL_BLENDMODE_INVALID;
};

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const std::string& title, glm::ivec2 size, std::string* error) {
    return Open(title, size, false, error);
}

std::unique_ptr<SdlPlatform> SdlPlatform::CreateOffscreen(glm::ivec2 size, const std::string& renderer,
                                                          std::string* error) {
    // Both hints must be set before Open, since SDL reads them while starting video and creating
    // the renderer.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer.c_str());
    auto p = Open("offscreen", size, true, error);
    // SDL may fall back to another renderer when the one hinted at is not available, so the name
    // is compared. The message is built while the platform still exists; returning null then
    // destroys it.
    if (p && p->RendererName() != renderer) {
        if (error) *error = "renderer \"" + renderer + "\" unavailable (got \"" + p->RendererName() + "\")";
        return nullptr;
    }
    return p;
}

std::unique_ptr<SdlPlatform> SdlPlatform::Open(const std::string& title, glm::ivec2 size, bool offscreen,
                                               std::string* error) {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");  // a game for small hands: never dim
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) == "dummy" || (!offscreen && std::string(driver) == "offscreen")) {
        if (error) *error = std::string("video driver \"") + (driver ? driver : "?") + "\" shows no window";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    auto p = std::unique_ptr<SdlPlatform>(new SdlPlatform());
    p->state = std::make_unique<State>();
    State& s = *p->state;
    s.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!s.window) {
        if (error) *error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // No vsync: a swap that waits for the refresh would hold a press that arrives during it
    // for a whole extra frame, so the game paces its frames itself (WaitForNextFrame) and
    // starts the next one as soon as a finger moves. SDL_RENDER_VSYNC=1 turns vsync back on.
    s.renderer = SDL_CreateRenderer(s.window, -1, offscreen ? 0 : SDL_RENDERER_ACCELERATED);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        if (error) *error = SDL_GetError();
        SDL_DestroyWindow(s.window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    s.premultiplied = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                 SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                 SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    s.lastCounter = SDL_GetPerformanceCounter();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(s.renderer, &info);
    s.vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(s.window, &mode) == 0 && mode.refresh_rate > 0) s.pacer.period = 1.0 / mode.refresh_rate;
    s.frameStart = s.Now();
    Log::Info(std::string("window open, renderer ") + info.name + (s.vsync ? ", vsync" : ""));
    SDL_AddEventWatch(WatchSuspend, p.get());
    {
        std::lock_guard lock(destroyedMutex);
        destroyedSerials = &s.destroyed;
        Texture::SetDestroyedListener(NoteDestroyed);
    }
    p->controllers = std::make_unique<Controllers>();
    return p;
}

std::string SdlPlatform::RendererName() const {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(state->renderer, &info);
    return info.name ? info.name : "";
}

std::vector<uint8_t> SdlPlatform::ReadFrame() const {
    const glm::ivec2 size = ScreenSize();
    // Four bytes per pixel with no row padding. Clamping at 0 keeps a negative size from wrapping
    // to a huge one; an empty frame or a failed read gives an empty result.
    std::vector<uint8_t> rgba(size_t(std::max(size.x, 0)) * size_t(std::max(size.y, 0)) * 4);
    if (rgba.empty() || SDL_RenderReadPixels(state->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), size.x * 4) != 0)
        rgba.clear();
    return rgba;
}

bool SdlPlatform::UploadNow(const Texture& texture) {
    // The texture stays cached until the end of the next Present, which evicts it unless that
    // frame draws it.
    ++state->frame;
    const bool ok = state->Upload(texture) != nullptr;
    // Makes SDL send its queued commands now instead of leaving them for the next present.
    SDL_RenderFlush(state->renderer);
    return ok;
}

SDL_Texture* SdlPlatform::State::Upload(const Texture& t) {
    // Checked before the map lookup, since looking up a new serial would add an entry with no
    // texture.
    if (t.Width() <= 0 || t.Height() <= 0) return nullptr;
    GpuTexture& g = textures[t.Serial()];
    g.lastFrame = frame;
    // A GPU texture can't change size or format. The old one is retired under the dimensions
    // stored in g, not the new ones, so the pool files it correctly.
    if (g.texture && (g.width != t.Width() || g.height != t.Height() || g.format != t.Format())) Retire(g);
    if (!g.texture) {
        // Rows go up as they are: engine row 0 (v = 0) becomes SDL's first row, so the
        // upload is a straight copy and texture coordinates pass through unchanged.
        Uint32 fmt = t.Format() == TextureFormat::RGBA32 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
        // A spare of the same size and format saves creating a texture. It may still hold another
        // texture's pixels and scale mode, so both are marked out of date below.
        g.texture = static_cast<SDL_Texture*>(spares.Take(t.Width(), t.Height(), fmt));
        if (!g.texture) g.texture = SDL_CreateTexture(renderer, fmt, SDL_TEXTUREACCESS_STATIC, t.Width(), t.Height());
        if (!g.texture) {
            Log::Error(std::string("GPU texture not created: ") + SDL_GetError());
            // Removes the entry just made, so the map holds no record without a texture. The
            // reference g is dead after this.
            textures.erase(t.Serial());
            return nullptr;
        }
        g.width = t.Width();
        g.height = t.Height();
        g.format = t.Format();
        g.uploaded = t.UpdateCount() + 1;  // forces the first upload
        g.filter = t.filterMode == FilterMode::Point ? FilterMode::Bilinear : FilterMode::Point;  // forces the mode
    }
    if (g.uploaded != t.UpdateCount()) {
        // The pitch is the packed row length: 100 pixels of RGBA32 give 400 bytes.
        SDL_UpdateTexture(g.texture, nullptr, t.GetRawTextureData().data(), t.Width() * BytesPerPixel(t.Format()));
        g.uploaded = t.UpdateCount();
    }
    if (g.filter != t.filterMode) {
        SDL_SetTextureScaleMode(g.texture, t.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        g.filter = t.filterMode;
    }
    return g.texture;
}

void SdlPlatform::State::Retire(GpuTexture& g) {
    const Uint32 fmt = g.format == TextureFormat::RGBA32 ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    // The pool takes over the texture. Clearing the pointer leaves the record empty, for the
    // caller to refill or erase.
    spares.Keep(g.texture, g.width, g.height, fmt, frame);
    g.texture = nullptr;
}

void SdlPlatform::State::RetireDestroyed() {
    std::vector<uint64_t> gone;
    {
        std::lock_guard lock(destroyedMutex);
        // Swapping empties the shared list in one step, so other threads wait only briefly and the
        // retiring runs outside the lock.
        gone.swap(destroyed);
    }
    for (uint64_t serial : gone)
        if (auto it = textures.find(serial); it != textures.end()) {
            Retire(it->second);
            textures.erase(it);
        }
}

void SdlPlatform::State::Evict() {
    // A texture the frame did not draw stays uploaded while its engine texture lives (the
    // loading panel's full-screen picture comes back at every scene switch), up to a byte
    // budget: the least recently drawn go first. Under a software renderer these bytes are
    // the game's own memory.
    constexpr size_t kIdleBytes = 16u << 20;
    idle.clear();
    size_t idleBytes = 0;
    for (const auto& [serial, g] : textures)
        if (g.lastFrame < frame) {
            idle.push_back({g.lastFrame, serial, size_t(g.width) * g.height * BytesPerPixel(g.format)});
            idleBytes += idle.back().bytes;
        }
    if (idleBytes > kIdleBytes) {
        std::sort(idle.begin(), idle.end());
        for (const IdleTexture& i : idle) {
            if (idleBytes <= kIdleBytes) break;
            idleBytes -= i.bytes;
            auto it = textures.find(i.serial);
            Retire(it->second);
            textures.erase(it);
        }
    }
    spares.Expire(frame);
}

SdlPlatform::~SdlPlatform() {
    // Controllers and rumble device are closed first, while SDL is still running.
    rumbler.reset();
    controllers.reset();
    if (!state) return;
    SDL_DelEventWatch(WatchSuspend, this);
    {
        std::lock_guard lock(destroyedMutex);
        // A platform opened later may have put its own list here; then both the list and the
        // listener are left to it.
        if (destroyedSerials == &state->destroyed) {
            destroyedSerials = nullptr;
            Texture::SetDestroyedListener(nullptr);
        }
    }
    // Textures in use and spares go before the renderer, which destroys any textures it still owns
    // and would leave these pointers dangling.
    for (auto& [id, g] : state->textures) SDL_DestroyTexture(g.texture);
    state->spares.Clear();
    if (state->renderer) SDL_DestroyRenderer(state->renderer);
    if (state->window) SDL_DestroyWindow(state->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

std::string SdlPlatform::PreferencePath(const std::string& organisation, const std::string& application) {
    // SDL allocates the path, so it is copied and freed. A failure gives an empty string.
    char* path = SDL_GetPrefPath(organisation.c_str(), application.c_str());
    if (!path) return {};
    std::string out = path;
    SDL_free(path);
    return out;
}

std::string SdlPlatform::BasePath() {
    char* path = SDL_GetBasePath();
    if (!path) return {};
    std::string out = path;
    SDL_free(path);
    return out;
}

glm::ivec2 SdlPlatform::ScreenSize() const {
    int w = 0, h = 0;
    // The size is in output pixels, which on a high-DPI display can exceed the window's own size.
    SDL_GetRendererOutputSize(state->renderer, &w, &h);
    return {w, h};
}

bool SdlPlatform::PumpEvents(Input& input) {
    int winW = 1, winH = 1;
    SDL_GetWindowSize(state->window, &winW, &winH);
    glm::ivec2 out = ScreenSize();
    // Window coordinates (y down) to output pixels (y up).
    auto toScreen = [&](int x, int y) {
        float sx = float(out.x) / float(std::max(winW, 1)), sy = float(out.y) / float(std::max(winH, 1));
        return glm::vec2(float(x) * sx, float(out.y) - float(y) * sy);
    };
    State& s = *state;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                s.quit = true;
                s.Saw(InputWaiting::Press);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) input.PointerPressed(toScreen(e.button.x, e.button.y));
                s.Saw(InputWaiting::Press);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) input.PointerReleased(toScreen(e.button.x, e.button.y));
                s.Saw(InputWaiting::Press);
                break;
            case SDL_MOUSEMOTION:
                input.PointerMoved(toScreen(e.motion.x, e.motion.y));
                s.Saw(InputWaiting::Motion);
                break;
            case SDL_KEYDOWN: {
                s.Saw(InputWaiting::Press);
                if (e.key.repeat) break;
                std::string name = KeyName(e.key.keysym.sym);
                // Shortcuts arrive as one name, "ctrl+z" or "ctrl+shift+z", as a script writes them.
                const SDL_Keycode sym = e.key.keysym.sym;
                const bool modifierKey = sym == SDLK_LCTRL || sym == SDLK_RCTRL || sym == SDLK_LSHIFT || sym == SDLK_RSHIFT;
                if ((e.key.keysym.mod & KMOD_CTRL) && !modifierKey)
                    name = ((e.key.keysym.mod & KMOD_SHIFT) ? "ctrl+shift+" : "ctrl+") + name;
                input.KeyPressed(name);
                break;
            }
            case SDL_KEYUP:
                input.KeyReleased(KeyName(e.key.keysym.sym));
                s.Saw(InputWaiting::Press);
                break;
            default:
                if (controllers) controllers->Handle(e, input);
                s.Saw(InputWaiting::Motion);
                break;
        }
    }
    return !s.quit;
}

bool SdlPlatform::WaitForNextFrame(Input& input) {
    State& s = *state;
    s.waiting = InputWaiting::Nothing;  // what the last frame's own pump took, it has handled
    if (!s.vsync) {
        for (;;) {
            if (!PumpEvents(input)) return false;
            const double wait = s.pacer.Wait(s.frameStart, s.Now(), s.waiting);
            if (wait <= 0) break;
            // SDL wakes at the next event or after whole milliseconds; less than one is slept.
            if (const int ms = int(wait * 1000); ms > 0) SDL_WaitEventTimeout(nullptr, ms);
            else std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
    s.frameStart = s.Now();
    return !s.quit;
}

void SdlPlatform::Present(const DrawList& frame) {
    State& s = *state;
    ++s.frame;
    s.RetireDestroyed();  // a scene just unloaded leaves its textures to the one just built
    SDL_SetRenderDrawColor(s.renderer, frame.clearR, frame.clearG, frame.clearB, frame.clearA);
    SDL_RenderSetClipRect(s.renderer, nullptr);
    SDL_RenderClear(s.renderer);
    int height = ScreenSize().y;
    s.vertices.resize(frame.vertices.size());
    for (size_t i = 0; i < frame.vertices.size(); ++i) {
        const DrawVertex& v = frame.vertices[i];
        // Only the position is flipped. Texture rows were uploaded unflipped, so the texture
        // coordinates already fit.
        s.vertices[i] = SDL_Vertex{{v.position.x, float(height) - v.position.y}, {v.r, v.g, v.b, v.a}, {v.uv.x, v.uv.y}};
    }
    for (const DrawCommand& c : frame.commands) {
        if (c.clip.Enabled()) {
            // The clip's y is its lower edge, while SDL wants the upper one: at height 720, y 100
            // and height 50 give 720 - 150 = 570.
            SDL_Rect r{c.clip.x, height - (c.clip.y + c.clip.height), c.clip.width, c.clip.height};
            SDL_RenderSetClipRect(s.renderer, &r);
        } else {
            SDL_RenderSetClipRect(s.renderer, nullptr);
        }
        SDL_BlendMode mode = c.blend == BlendMode::Opaque     ? SDL_BLENDMODE_NONE
                             : c.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                             : c.blend == BlendMode::Premultiplied ? s.premultiplied
                                                                   : SDL_BLENDMODE_BLEND;
        SDL_Texture* tex = c.texture ? s.Upload(*c.texture) : nullptr;
        // SDL takes the blend mode from the texture when there is one, and from the renderer for
        // untextured geometry.
        if (tex) SDL_SetTextureBlendMode(tex, mode);
        else SDL_SetRenderDrawBlendMode(s.renderer, mode);
        // The indices refer to the whole vertex array, so each command copies only its own range
        // of indices, as the int type SDL is told to expect.
        s.indices.assign(frame.indices.begin() + c.firstIndex, frame.indices.begin() + c.firstIndex + c.indexCount);
        SDL_RenderGeometry(s.renderer, tex, s.vertices.data(), int(s.vertices.size()), s.indices.data(),
                           int(s.indices.size()));
    }
    // Only the present call is timed, including any wait for vsync, not the drawing commands
    // before it.
    const Uint64 swapStart = SDL_GetPerformanceCounter();
    SDL_RenderPresent(s.renderer);
    s.lastSwapSeconds = double(SDL_GetPerformanceCounter() - swapStart) / double(SDL_GetPerformanceFrequency());
    s.Evict();
}

double SdlPlatform::LastSwapSeconds() const { return state ? state->lastSwapSeconds : 0.0; }

bool SdlPlatform::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error(std::string("cannot open ") + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

double SdlPlatform::FrameDelta() {
    Uint64 now = SDL_GetPerformanceCounter();
    double dt = double(now - state->lastCounter) / double(SDL_GetPerformanceFrequency());
    // Each call restarts the measurement, so a second call in one frame would get only the time
    // since the first. The first call counts from when the window was opened.
    state->lastCounter = now;
    return dt;
}

}  // namespace engine
