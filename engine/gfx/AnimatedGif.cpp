#include <gif_lib.h>
#include <libimagequant.h>
#include <omp.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/gfx/AnimatedPicture.h"

namespace engine {
namespace {
constexpr int kTransparent = 255;  // the palette index of "as before"
constexpr int kFarOff = 64;        // a channel this far from the frame's colour: the palette lacks it

int Collect(GifFileType* gif, const GifByteType* bytes, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + length);
    return length;
}
}  // namespace

struct AnimatedGifWriter::State {
    int width = 0, height = 0, frameMs = 0, frames = 0;
    std::vector<uint8_t> bytes;
    GifFileType* gif = nullptr;
    liq_attr* attributes = nullptr;
    liq_result* palette = nullptr;  // made for an earlier frame, kept while it serves
    GifColorType colours[256] = {};
    std::vector<uint8_t> opaque, indices;
    std::vector<GifColorType> shown;  // what a viewer shows after the frames so far
    bool failed = false;
    std::string error;

    bool Fail(std::string why) {
        failed = true;
        error = std::move(why);
        return false;
    }
};

AnimatedGifWriter::AnimatedGifWriter(int width, int height, int frameMilliseconds) : state(std::make_unique<State>()) {
    State& s = *state;
    s.width = width;
    s.height = height;
    s.frameMs = frameMilliseconds;
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535 || frameMilliseconds <= 0) {
        s.Fail("bad size or frame time");
        return;
    }
    int code = 0;
    s.gif = EGifOpen(&s.bytes, Collect, &code);
    s.attributes = liq_attr_create();
    if (!s.gif || !s.attributes) {
        s.Fail("the GIF encoder cannot start");
        return;
    }
    liq_set_speed(s.attributes, 6);
    liq_set_max_colors(s.attributes, kTransparent);  // the last index stays free for "unchanged"
    EGifSetGifVersion(s.gif, true);
    // No global colour map: each frame carries the palette.
    if (EGifPutScreenDesc(s.gif, width, height, 8, 0, nullptr) == GIF_ERROR) {
        s.Fail("the GIF screen cannot be written");
        return;
    }
    static const GifByteType kLoopForever[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(s.gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(s.gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(s.gif, 3, kLoopForever) == GIF_ERROR || EGifPutExtensionTrailer(s.gif) == GIF_ERROR)
        s.Fail("the GIF loop cannot be written");
    s.opaque.resize(size_t(width) * size_t(height) * 4);
    s.indices.resize(size_t(width) * size_t(height));
    s.shown.resize(size_t(width) * size_t(height));
}

AnimatedGifWriter::~AnimatedGifWriter() {
    if (state->gif) EGifCloseFile(state->gif, nullptr);
    if (state->palette) liq_result_destroy(state->palette);
    if (state->attributes) liq_attr_destroy(state->attributes);
}

bool AnimatedGifWriter::Add(const uint8_t* rgba, std::string* error) {
    State& s = *state;
    auto done = [&](bool ok) {
        if (!ok && error) *error = s.error;
        return ok;
    };
    if (s.failed) return done(false);
    // libimagequant quantises with OpenMP threads, one per core: they would compete with
    // the game's own frames, and a keepsake is in no hurry. One thread, the caller's.
    omp_set_num_threads(1);
    std::memcpy(s.opaque.data(), rgba, s.opaque.size());
    for (size_t i = 3; i < s.opaque.size(); i += 4) s.opaque[i] = 255;

    liq_image* image = liq_image_create_rgba(s.attributes, s.opaque.data(), s.width, s.height, 0);
    if (!image) return done(s.Fail("a GIF frame cannot be quantised"));
    // One palette for the loop while it serves: a pixel that does not change keeps its
    // colour, so a frame need only carry what moved. A frame with colours the palette lacks
    // (something new came into view) gets a palette of its own.
    bool remapped = s.palette && liq_write_remapped_image(s.palette, image, s.indices.data(), s.indices.size()) == LIQ_OK;
    auto badlyServed = [&s] {  // pixels of the remapped frame far from their colour
        size_t bad = 0;
        for (size_t i = 0; i < s.indices.size(); ++i) {
            const GifColorType& c = s.colours[s.indices[i]];
            const uint8_t* p = s.opaque.data() + i * 4;
            bad += std::abs(int(c.Red) - p[0]) > kFarOff || std::abs(int(c.Green) - p[1]) > kFarOff ||
                   std::abs(int(c.Blue) - p[2]) > kFarOff;
        }
        return bad;
    };
    if (!remapped || badlyServed() > s.indices.size() / 1000) {
        if (s.palette) liq_result_destroy(s.palette);
        s.palette = nullptr;
        if (liq_image_quantize(image, s.attributes, &s.palette) != LIQ_OK) {
            liq_image_destroy(image);
            return done(s.Fail("a GIF frame cannot be quantised"));
        }
        liq_set_dithering_level(s.palette, 0.5f);
        remapped = liq_write_remapped_image(s.palette, image, s.indices.data(), s.indices.size()) == LIQ_OK;
        const liq_palette* palette = liq_get_palette(s.palette);
        for (unsigned i = 0; i < palette->count && i < kTransparent; ++i)
            s.colours[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
    }
    liq_image_destroy(image);
    if (!remapped) return done(s.Fail("a GIF frame cannot be remapped"));

    // Pixels that show what is on screen already become transparent; only the rectangle
    // around the others is written.
    int left = s.width, top = s.height, right = -1, bottom = -1;
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) {
            const size_t i = size_t(y) * size_t(s.width) + size_t(x);
            const GifColorType c = s.colours[s.indices[i]];
            GifColorType& was = s.shown[i];
            if (s.frames > 0 && c.Red == was.Red && c.Green == was.Green && c.Blue == was.Blue) {
                s.indices[i] = kTransparent;
                continue;
            }
            was = c;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    if (right < 0) left = right = top = bottom = 0;  // nothing moved: one unchanged pixel keeps the frame's time

    ColorMapObject* map = GifMakeMapObject(256, s.colours);
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = std::max(1, (s.frameMs + 5) / 10);  // hundredths of a second
    control.TransparentColor = s.frames > 0 ? kTransparent : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    const int w = right - left + 1, h = bottom - top + 1;
    bool ok = map && EGifPutExtension(s.gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_ERROR &&
              EGifPutImageDesc(s.gif, left, top, w, h, false, map) != GIF_ERROR;
    for (int y = top; ok && y <= bottom; ++y)
        ok = EGifPutLine(s.gif, s.indices.data() + size_t(y) * size_t(s.width) + size_t(left), w) != GIF_ERROR;
    if (map) GifFreeMapObject(map);
    if (!ok) return done(s.Fail("a GIF frame cannot be written"));
    ++s.frames;
    return done(true);
}

std::vector<uint8_t> AnimatedGifWriter::Finish(std::string* error) {
    State& s = *state;
    if (!s.failed && s.frames == 0) s.Fail("no frames");
    if (!s.failed && s.gif) {
        int code = 0;
        const bool closed = EGifCloseFile(s.gif, &code) != GIF_ERROR;
        s.gif = nullptr;
        if (!closed) s.Fail(std::string("the GIF file cannot be closed: ") + GifErrorString(code));
    }
    if (s.failed) {
        if (error) *error = s.error;
        return {};
    }
    return std::move(s.bytes);
}

}  // namespace engine
