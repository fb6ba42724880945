/*
 * Encodes RGBA frames one after another into an endlessly looping animated WebP held in memory.
 * The constructor sets up one encoder, one configuration and one picture; Add copies the caller's
 * pixels into that picture and passes it to the encoder with its start time. Finish closes the
 * timeline and assembles the bytes. The first failure is kept in the shared state, so later calls
 * encode nothing and report the same message.
 */
#include <webp/encode.h>
#include <webp/mux.h>

#include "engine/gfx/AnimatedPicture.h"

namespace engine {

struct AnimatedWebpWriter::State {
    int width = 0, height = 0, frameMs = 0, frames = 0;
    WebPAnimEncoder* encoder = nullptr;
    WebPConfig config{};
    WebPPicture picture{};
    bool failed = false;
    std::string error;
};

AnimatedWebpWriter::AnimatedWebpWriter(int width, int height, int frameMilliseconds, bool lossless, float quality)
    : state(std::make_unique<State>()) {
    State& s = *state;
    s.width = width;
    s.height = height;
    s.frameMs = frameMilliseconds;
    WebPAnimEncoderOptions options;
    if (width <= 0 || height <= 0 || frameMilliseconds <= 0 || !WebPAnimEncoderOptionsInit(&options) ||
        !WebPConfigInit(&s.config) || !WebPPictureInit(&s.picture)) {
        s.failed = true;
        s.error = "bad size or frame time, or libwebp too old";
        return;
    }
    options.anim_params.loop_count = 0;  // forever
    options.kmin = 3;                    // key frames now and then keep a viewer's seeking cheap
    options.kmax = 12;
    s.config.lossless = lossless ? 1 : 0;
    s.config.quality = quality;
    s.config.method = 3;  // a middle setting: much smaller than 0, far quicker than 6
    s.encoder = WebPAnimEncoderNew(width, height, &options);
    s.picture.width = width;
    s.picture.height = height;
    // Makes the import below fill ARGB pixels; the YUV form would lose colour detail even in
    // lossless mode.
    s.picture.use_argb = 1;
    if (!s.encoder || !WebPValidateConfig(&s.config)) {
        s.failed = true;
        s.error = "the WebP encoder cannot start";
    }
}

// The picture is zero-initialised in State, so it can be freed even when the constructor returned
// early.
AnimatedWebpWriter::~AnimatedWebpWriter() {
    WebPPictureFree(&state->picture);
    if (state->encoder) WebPAnimEncoderDelete(state->encoder);
}

bool AnimatedWebpWriter::Add(const uint8_t* rgba, std::string* error) {
    State& s = *state;
    if (!s.failed) {
        if (!WebPPictureImportRGBA(&s.picture, rgba, s.width * 4)) {
            s.failed = true;
            s.error = "out of memory for a WebP frame";
        } else if (!WebPAnimEncoderAdd(s.encoder, &s.picture, s.frames * s.frameMs, &s.config)) {
            s.failed = true;
            s.error = std::string("a WebP frame cannot be encoded: ") + WebPAnimEncoderGetError(s.encoder);
        } else {
            // Counted only on success, so frame times have no gaps: at 40 ms the third frame
            // starts at 80.
            ++s.frames;
        }
    }
    if (s.failed && error) *error = s.error;
    return !s.failed;
}

std::vector<uint8_t> AnimatedWebpWriter::Finish(std::string* error) {
    State& s = *state;
    std::vector<uint8_t> out;
    // An empty Finish is a lasting failure too: Add is refused after it.
    if (!s.failed && s.frames == 0) {
        s.failed = true;
        s.error = "no frames";
    }
    if (!s.failed) {
        // Starts empty so that the clear at the end is valid when nothing was assembled.
        WebPData data;
        WebPDataInit(&data);
        // The closing timestamp gives the last frame its time.
        if (!WebPAnimEncoderAdd(s.encoder, nullptr, s.frames * s.frameMs, nullptr) ||
            !WebPAnimEncoderAssemble(s.encoder, &data)) {
            s.failed = true;
            s.error = std::string("the WebP file cannot be put together: ") + WebPAnimEncoderGetError(s.encoder);
        } else {
            // Copied because libwebp's buffer is released just below.
            out.assign(data.bytes, data.bytes + data.size);
        }
        WebPDataClear(&data);
    }
    if (s.failed && error) *error = s.error;
    return out;
}

}  // namespace engine
