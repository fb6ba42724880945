// Animated WebP and GIF files read back for the tests, with libwebp's animation decoder
// and giflib: every frame as the viewer shows it (RGBA, rows top-down) and its time.
#pragma once
#include <gif_lib.h>
#include <webp/demux.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace animdecode {

// Turns encoded animation bytes into full-canvas RGBA pictures with a duration each, so tests can
// compare pixels without caring about the format. Both decoders fill this one structure and report
// failure only through ok. A caller must check ok first, since a WebP that breaks off midway still
// leaves its size and earlier frames filled in.
struct Animation {
    bool ok = false;
    int width = 0, height = 0;
    // Stays at -1 when a GIF has no looping block, which keeps that case apart from 0.
    int loops = -1;  // 0: forever
    std::vector<std::vector<uint8_t>> frames;
    std::vector<int> frameMs;
    // Each pixel takes 4 bytes: with a width of 64, (16,24) starts at byte (24*64+16)*4 = 6208.
    // Nothing is range-checked, and the pointer lasts only as long as the frame's vector is
    // unchanged.
    const uint8_t* Pixel(size_t frame, int x, int y) const { return frames[frame].data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
};

inline Animation DecodeWebp(const std::vector<uint8_t>& bytes) {
    Animation a;
    // Only points at the caller's bytes, which must stay in place until the decoder is deleted.
    WebPData data{bytes.data(), bytes.size()};
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return a;
    options.color_mode = MODE_RGBA;
    WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
    if (!decoder) return a;
    WebPAnimInfo info;
    if (WebPAnimDecoderGetInfo(decoder, &info)) {
        a.width = int(info.canvas_width);
        a.height = int(info.canvas_height);
        a.loops = int(info.loop_count);
        int previous = 0;
        uint8_t* pixels = nullptr;
        int timestamp = 0;
        a.ok = true;
        while (WebPAnimDecoderHasMoreFrames(decoder)) {
            if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp)) {
                a.ok = false;
                break;
            }
            // The pixel buffer belongs to the decoder and is reused for the next frame, so the
            // picture has to be copied here.
            a.frames.emplace_back(pixels, pixels + size_t(a.width) * size_t(a.height) * 4);
            // libwebp gives the time at which a frame ends, counted from the start, so durations
            // are differences: 50, 100, 150 become 50, 50, 50.
            a.frameMs.push_back(timestamp - previous);
            previous = timestamp;
        }
    }
    WebPAnimDecoderDelete(decoder);
    return a;
}

inline Animation DecodeGif(const std::vector<uint8_t>& bytes) {
    struct Source {
        const std::vector<uint8_t>* bytes;
        size_t at = 0;
    } source{&bytes};
    auto read = [](GifFileType* gif, GifByteType* out, int length) {
        auto* s = static_cast<Source*>(gif->UserData);
        // Near the end fewer bytes remain than giflib asks for; the copy is cut to what is left,
        // and the short count tells the library that the data has run out.
        const size_t n = std::min(size_t(length), s->bytes->size() - s->at);
        std::memcpy(out, s->bytes->data() + s->at, n);
        s->at += n;
        return int(n);
    };
    Animation a;
    int error = 0;
    GifFileType* gif = DGifOpen(&source, read, &error);
    if (!gif) return a;
    if (DGifSlurp(gif) == GIF_OK) {
        a.width = gif->SWidth;
        a.height = gif->SHeight;
        a.ok = true;
        // One canvas serves all frames, so pixels that a frame leaves out keep the colour of the
        // frames before it. It starts fully transparent.
        std::vector<uint8_t> canvas(size_t(a.width) * size_t(a.height) * 4, 0);
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage& image = gif->SavedImages[i];
            // A frame's own colour table goes before the shared one. With neither, the loop below
            // draws nothing and the canvas is stored unchanged.
            const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
            GraphicsControlBlock control{};
            // Set before the call because a frame without a control block leaves the structure
            // untouched, and the zero from the initialiser would make colour 0 transparent.
            control.TransparentColor = NO_TRANSPARENT_COLOR;
            DGifSavedExtensionToGCB(gif, i, &control);
            for (int y = 0; map && y < image.ImageDesc.Height; ++y)
                for (int x = 0; x < image.ImageDesc.Width; ++x) {
                    const int index = image.RasterBits[y * image.ImageDesc.Width + x];
                    if (index == control.TransparentColor || index >= map->ColorCount) continue;
                    uint8_t* p = canvas.data() + (size_t(y + image.ImageDesc.Top) * size_t(a.width) + size_t(x + image.ImageDesc.Left)) * 4;
                    p[0] = map->Colors[index].Red;
                    p[1] = map->Colors[index].Green;
                    p[2] = map->Colors[index].Blue;
                    p[3] = 255;
                }
            a.frames.push_back(canvas);
            // GIF counts delays in hundredths of a second, so 5 becomes 50 ms.
            a.frameMs.push_back(control.DelayTime * 10);
        }
        // The looping block: "NETSCAPE2.0", then a sub-block of 1 and the count.
        for (int i = 0; i < gif->ImageCount && a.loops < 0; ++i)
            for (int k = 0; k + 1 < gif->SavedImages[i].ExtensionBlockCount; ++k) {
                const ExtensionBlock& b = gif->SavedImages[i].ExtensionBlocks[k];
                // The count lies in the block after the name, low byte first: bytes 0 and 0 give
                // 0, bytes 5 and 1 give 5 + 256 = 261.
                const ExtensionBlock& next = gif->SavedImages[i].ExtensionBlocks[k + 1];
                if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 && std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0 &&
                    next.ByteCount >= 3)
                    a.loops = next.Bytes[1] | (next.Bytes[2] << 8);
            }
    }
    // Frees the saved images and colour tables too, so it must come after everything has been
    // copied out of them.
    DGifCloseFile(gif, &error);
    return a;
}

}  // namespace animdecode
