// Animated pictures made of RGBA frames (rows top-down, straight alpha, all of one size,
// one frame time): an animated WebP through libwebp's animation encoder and a GIF through
// giflib with palettes of 255 colours from libimagequant (light dithering), one kept
// over the frames while it serves them well, each later frame written as the rectangle
// of pixels that changed, the rest transparent. Frames are added one by one, none waits for the ones after it;
// Finish gives the whole file's bytes. Both loop forever. Pure file-format code: not
// thread-bound, one writer per thread.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimatedWebpWriter {
public:
    // `quality` 0..100 for lossy frames; `lossless` keeps every pixel exactly.
    AnimatedWebpWriter(int width, int height, int frameMilliseconds, bool lossless = false, float quality = 90.0f);
    ~AnimatedWebpWriter();
    AnimatedWebpWriter(const AnimatedWebpWriter&) = delete;
    AnimatedWebpWriter& operator=(const AnimatedWebpWriter&) = delete;

    // False (and *error) when the frame cannot be encoded; later frames are refused then.
    bool Add(const uint8_t* rgba, std::string* error = nullptr);
    // The file, or empty with *error (no frame, or the encoder failed).
    std::vector<uint8_t> Finish(std::string* error = nullptr);

private:
    struct State;
    std::unique_ptr<State> state;
};

class AnimatedGifWriter {
public:
    AnimatedGifWriter(int width, int height, int frameMilliseconds);
    ~AnimatedGifWriter();
    AnimatedGifWriter(const AnimatedGifWriter&) = delete;
    AnimatedGifWriter& operator=(const AnimatedGifWriter&) = delete;

    // Every pixel is taken as opaque (alpha is ignored): the frames carry their background.
    bool Add(const uint8_t* rgba, std::string* error = nullptr);
    std::vector<uint8_t> Finish(std::string* error = nullptr);

private:
    struct State;
    std::unique_ptr<State> state;
};

}  // namespace engine
