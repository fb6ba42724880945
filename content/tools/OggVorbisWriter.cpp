// libvorbisenc's analysis loop: headers first, then the samples in blocks, then the end
// of stream; every finished Ogg page is appended to the output.
#include "content/tools/OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>

namespace content {
namespace {

// Turns PCM samples into Ogg bytes through a chain of library states: samples enter the analysis
// state, leave it as blocks, become packets, and are gathered into pages that are appended to one
// growing vector. The states are set up from the encoder settings outwards and cleared in the
// opposite order, because the later ones refer to the earlier.
void Append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> EncodeOggVorbis(std::span<const int16_t> mono, int rate, float quality, int serial) {
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, rate, quality) != 0) {
        vorbis_info_clear(&info);
        throw std::runtime_error("libvorbisenc refuses rate " + std::to_string(rate));
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);

    std::vector<uint8_t> out;
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    // A Vorbis stream must open with these three packets in this order. The flush below forces
    // them out, so audio starts on a fresh page.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    ogg_page page;
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    // Feed in chunks, then an empty write that marks the end of the stream.
    const size_t chunk = 4096;
    // The exit is inside the loop because the empty write must also run: 5000 samples go in as
    // 4096, 904 and then 0.
    for (size_t at = 0;; at += chunk) {
        const size_t n = at < mono.size() ? std::min(chunk, mono.size() - at) : 0;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, int(n));
            // Scales to the range -1 to just below 1: -32768 becomes -1.0.
            for (size_t i = 0; i < n; ++i) buffer[0][i] = float(mono[at + i]) / 32768.0f;
        }
        vorbis_analysis_wrote(&dsp, int(n));
        bool ended = false;
        // One write may release no block or several, so this drains what is ready before more
        // samples go in.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
                ogg_stream_packetin(&stream, &packet);
                // Hands over pages only once they are full or the stream ends; a partly filled one
                // waits for more packets.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    Append(out, page);
                    if (ogg_page_eos(&page)) ended = true;
                }
            }
        }
        if (n == 0 || ended) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0) Append(out, page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

}  // namespace content
