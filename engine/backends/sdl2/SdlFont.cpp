/*
 * Turns UTF-8 text into engine textures through one SDL_ttf face, and measures text the same way.
 * Open always hands back an object, and a failure leaves it without a font, so measuring gives
 * zero and rendering gives null. Measuring, rendering and line height share the one face, so each
 * first sets it to the size it needs. Measure takes a quick path for a single line and otherwise
 * calls Render, so its answer matches what would be drawn.
 */
#include "engine/backends/sdl2/SdlFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/gfx/Texture.h"

namespace engine {

struct SdlFont::State {
    TTF_Font* font = nullptr;
    bool ttfStarted = false;
    int size = 0;  // the size the face is set to now

    // Sets the face to `pixelSize`; false when the font is missing or the size is bad.
    bool SizeTo(int pixelSize) {
        if (!font || pixelSize < 1) return false;
        // Asking again for the current size costs nothing. The size is recorded only after SDL_ttf
        // accepts it, so a failed change is tried again next time.
        if (size == pixelSize) return true;
        if (TTF_SetFontSize(font, pixelSize) != 0) return false;
        size = pixelSize;
        return true;
    }

    // Width of the widest '\n'-separated line, unwrapped.
    int WidestLine(const std::string& text) const {
        int widest = 0;
        size_t start = 0;
        // With "ab\ncde" the lines start at 0 and 3, then start becomes 7, past the length 6, and
        // the loop ends. The face must already be at the wanted size.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            std::string line = text.substr(start, end - start);
            int w = 0, h = 0;
            if (!line.empty() && TTF_SizeUTF8(font, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
            start = end + 1;
        }
        return widest;
    }
};

std::shared_ptr<SdlFont> SdlFont::Open(const std::string& fontFile, long faceIndex) {
    auto f = std::shared_ptr<SdlFont>(new SdlFont());
    f->state = std::make_unique<State>();
    if (TTF_Init() != 0) {
        Log::Error(std::string("text rendering unavailable: ") + TTF_GetError() + "; interface text is not drawn");
        return f;
    }
    f->state->ttfStarted = true;
    f->state->font = TTF_OpenFontIndex(fontFile.c_str(), 32, faceIndex);
    if (!f->state->font) {
        Log::Error("font \"" + fontFile + "\" could not be opened (" + TTF_GetError() + "); interface text is not drawn");
        return f;
    }
    // Matches the size the face was opened with, so a first request for 32 needs no resize.
    f->state->size = 32;
    TTF_SetFontHinting(f->state->font, TTF_HINTING_LIGHT);
    return f;
}

SdlFont::~SdlFont() {
    if (!state) return;
    // The face must be closed before SDL_ttf shuts down. A failed TTF_Init leaves ttfStarted
    // false, so no quit is made without its start.
    if (state->font) TTF_CloseFont(state->font);
    if (state->ttfStarted) TTF_Quit();  // reference-counted by SDL_ttf
}

bool SdlFont::Ready() const { return state && state->font; }

int SdlFont::LineHeight(int pixelSize) {
    if (!state->SizeTo(pixelSize)) return 0;
    return TTF_FontLineSkip(state->font);
}

glm::ivec2 SdlFont::Measure(std::string_view utf8, int pixelSize, int wrapWidth) {
    if (utf8.empty() || !state->SizeTo(pixelSize)) return {0, 0};
    std::string text(utf8);
    if (wrapWidth > 0 && state->WidestLine(text) <= wrapWidth) wrapWidth = 0;  // fits as it is
    if (wrapWidth <= 0 && text.find('\n') == std::string::npos) {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(state->font, text.c_str(), &w, &h) != 0) return {0, 0};
        return {w, h};
    }
    // Several lines: the wrapped layout is only known by laying it out.
    auto t = Render(utf8, pixelSize, Color32(255, 255, 255, 255), wrapWidth);
    return t ? glm::ivec2(t->Width(), t->Height()) : glm::ivec2(0, 0);
}

std::shared_ptr<Texture> SdlFont::Render(std::string_view utf8, int pixelSize, const Color32& color, int wrapWidth,
                                         TextLineAlign align) {
    if (utf8.empty() || !state->SizeTo(pixelSize)) return nullptr;
    std::string text(utf8);
    // SDL_ttf makes a wrapped block as wide as the wrap width; text that fits keeps its
    // own width.
    if (wrapWidth > 0 && state->WidestLine(text) <= wrapWidth) wrapWidth = 0;
    // The alignment stays set on the face between calls, so each render sets it anew.
    TTF_SetFontWrappedAlign(state->font, align == TextLineAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                         : align == TextLineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                         : TTF_WRAPPED_ALIGN_LEFT);
    SDL_Color c{color.r, color.g, color.b, color.a};
    // A wrap width of 0 breaks lines only at '\n'.
    SDL_Surface* drawn = TTF_RenderUTF8_Blended_Wrapped(state->font, text.c_str(), c, Uint32(wrapWidth > 0 ? wrapWidth : 0));
    if (!drawn) return nullptr;
    // Brings the pixels into the R, G, B, A byte order the engine texture holds, whatever format
    // SDL_ttf drew in.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!rgba) return nullptr;
    auto tex = Texture::Create(rgba->w, rgba->h, TextureFormat::RGBA32);
    // The copy below writes rows of the surface's size, so a texture of another size can't take
    // them.
    if (!tex || tex->Width() != rgba->w || tex->Height() != rgba->h) {
        SDL_FreeSurface(rgba);
        return nullptr;
    }
    tex->name = "text";
    tex->filterMode = FilterMode::Bilinear;
    tex->SetWrapMode(TextureWrapMode::Clamp);  // no bleeding of the far edge into glyph borders
    auto dst = tex->GetRawTextureData();
    // Texture rows are packed, while surface rows may be padded, so the source steps by pitch.
    // With a height of 3, source row 0 lands in row 2.
    size_t row = size_t(rgba->w) * 4;
    SDL_LockSurface(rgba);
    const auto* src = static_cast<const uint8_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)  // SDL's rows run top-down, ours bottom-up
        std::memcpy(dst.data() + size_t(rgba->h - 1 - y) * row, src + size_t(y) * size_t(rgba->pitch), row);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    tex->Apply();
    return tex;
}

}  // namespace engine
