#include <gif_lib.h>
#include <libimagequant.h>
#include <omp.h>

#include <algorithm>
#include <cstring>

#include "engine/gfx/AnimatedPicture.h"

namespace engine {
namespace {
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
    std::vector<uint8_t> opaque, indices;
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
    EGifSetGifVersion(s.gif, true);
    // No global colour map: each frame carries its own palette.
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
}

AnimatedGifWriter::~AnimatedGifWriter() {
    if (state->gif) EGifCloseFile(state->gif, nullptr);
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
    liq_result* result = nullptr;
    if (!image || liq_image_quantize(image, s.attributes, &result) != LIQ_OK) {
        if (image) liq_image_destroy(image);
        return done(s.Fail("a GIF frame cannot be quantised"));
    }
    liq_set_dithering_level(result, 0.5f);
    const bool remapped = liq_write_remapped_image(result, image, s.indices.data(), s.indices.size()) == LIQ_OK;
    const liq_palette* palette = liq_get_palette(result);
    GifColorType colours[256] = {};
    for (unsigned i = 0; i < palette->count && i < 256; ++i) colours[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
    liq_result_destroy(result);
    liq_image_destroy(image);
    if (!remapped) return done(s.Fail("a GIF frame cannot be remapped"));

    // A colour map's size is a power of two.
    ColorMapObject* map = GifMakeMapObject(256, colours);
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = std::max(1, (s.frameMs + 5) / 10);  // hundredths of a second
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    bool ok = map && EGifPutExtension(s.gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_ERROR &&
              EGifPutImageDesc(s.gif, 0, 0, s.width, s.height, false, map) != GIF_ERROR;
    for (int y = 0; ok && y < s.height; ++y)
        ok = EGifPutLine(s.gif, s.indices.data() + size_t(y) * size_t(s.width), s.width) != GIF_ERROR;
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
