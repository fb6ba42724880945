// The "voices" command.
#include "content/tools/VoicesCommand.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>

#include "content/tools/ContentError.h"
#include "content/tools/OggVorbisWriter.h"
#include "content/tools/OutputFiles.h"

namespace content {
namespace {

// Turns a text table into one Ogg Vorbis file per clip. ReadTable checks the whole table before
// the speech engine starts, so a bad line stops the run with no clip written. For each clip the
// engine hands its samples to Collect, which appends them to the vector that the global pointer
// heard names at that moment. ShapeSpokenClip then trims and levels them, and the result is
// encoded and written. The shared pointer means that only one clip can be spoken at a time.
constexpr float kQuality = 0.0f;  // speech needs no more; a clip stays a few kilobytes

// Both lists keep the order of the file, and parameters are applied in that order.
struct VoiceTable {
    std::string voice;
    std::vector<std::pair<espeak_PARAMETER, int>> parameters;
    std::vector<std::pair<std::string, std::string>> clips;  // clip path, text
};

VoiceTable ReadTable(const std::string& file) {
    VoiceTable table;
    std::istringstream in(ReadText(file));
    std::string line;
    while (std::getline(in, line)) {
        // Tables with Windows line ends would otherwise carry the carriage return into the spoken
        // text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line.rfind("#voice", 0) == 0) {
            std::istringstream words(line.substr(6));
            // The first voice named wins and later ones are ignored. Reading stops at white space,
            // so a name is a single word.
            if (table.voice.empty()) words >> table.voice;
        } else if (line.rfind("#options", 0) == 0) {
            static const std::map<std::string, espeak_PARAMETER> names = {
                {"-s", espeakRATE}, {"-p", espeakPITCH}, {"-a", espeakVOLUME}, {"-g", espeakWORDGAP}};
            std::istringstream words(line.substr(8));
            std::string flag;
            int value = 0;
            while (words >> flag) {
                auto known = names.find(flag);
                if (known == names.end()) Fail(file, "#options: unknown option \"" + flag + "\" (use -s, -p, -a, -g)");
                if (!(words >> value)) Fail(file, "#options: " + flag + " needs a number");
                // A repeated option is stored twice; being applied later, the last value takes
                // effect.
                table.parameters.emplace_back(known->second, value);
            }
        } else if (line[0] != '#') {
            // Only the first tab separates, so further tabs belong to the text. Without a tab the
            // whole line is the clip path and the text is empty, which fails below.
            const size_t tab = line.find('\t');
            const std::string clip = line.substr(0, tab);
            const std::string text = tab == std::string::npos ? "" : line.substr(tab + 1);
            if (text.empty()) Fail(file, "clip \"" + clip + "\" has no text");
            if (clip.find("..") != std::string::npos || clip.front() == '/')
                Fail(file, "clip \"" + clip + "\" must be a path inside the voice folder");
            table.clips.emplace_back(clip, text);
        }
    }
    if (table.voice.empty()) Fail(file, "names no espeak-ng voice (a line \"#voice <name>\")");
    return table;
}

std::vector<int16_t>* heard = nullptr;  // where the synthesis callback puts its samples

// The engine delivers a clip in several blocks, so samples are appended. It also calls with null
// samples to signal the end. Returning 0 asks it to carry on.
int Collect(short* samples, int count, espeak_EVENT*) {
    if (samples && count > 0 && heard) heard->insert(heard->end(), samples, samples + count);
    return 0;
}

// Stable across platforms, unlike std::hash: the stream serial of a clip.
int Serial(const std::string& clip) {
    uint32_t h = 2166136261u;
    for (unsigned char c : clip) h = (h ^ c) * 16777619u;
    // Clearing the top bit keeps the serial from being negative.
    return int(h & 0x7fffffff);
}

}  // namespace

std::vector<int16_t> ShapeSpokenClip(const std::vector<int16_t>& speech, int rate) {
    // At 22050 samples a second the window is 441 samples; the lower limit of 1 keeps it usable at
    // very low rates.
    const size_t window = std::max<size_t>(1, size_t(rate) / 50);
    const double threshold = 0.003 * 32768.0;
    // First sample of the first window whose RMS rises above the threshold, scanning one way.
    auto firstLoud = [&](auto begin, auto end) -> size_t {
        const size_t n = size_t(end - begin);
        // A running sum of squares, adding the newest sample and dropping the one that left the
        // window, so the scan takes one pass. Near the start the window is shorter, and the mean
        // is taken over what it holds.
        double sum = 0;
        for (size_t i = 0; i < n; ++i) {
            const double v = double(begin[i]);
            sum += v * v;
            if (i >= window) sum -= double(begin[i - window]) * double(begin[i - window]);
            const size_t len = std::min(i + 1, window);
            if (std::sqrt(std::max(sum, 0.0) / double(len)) > threshold) return i + 1 - len;
        }
        return n;
    };
    const size_t start = firstLoud(speech.begin(), speech.end());
    // Also catches empty input, where both sides are 0.
    if (start >= speech.size()) return {};
    // The same scan run backwards counts the quiet samples at the end, which makes stop one past
    // the last sample kept.
    const size_t tail = firstLoud(speech.rbegin(), speech.rend());
    const size_t stop = speech.size() - tail;
    // Starting at 1 avoids dividing by zero. Widening to int first lets -32768 become 32768.
    int peak = 1;
    for (size_t i = start; i < stop; ++i) peak = std::max(peak, std::abs(int(speech[i])));
    // The target is about 26028, so a peak of 13014 is doubled, while a louder peak than the
    // target is turned down.
    const double gain = std::pow(10.0, -2.0 / 20.0) * 32767.0 / peak;
    std::vector<int16_t> out(size_t(0.05 * rate), 0);
    out.reserve(out.size() + (stop - start) + size_t(0.15 * rate));
    for (size_t i = start; i < stop; ++i) out.push_back(int16_t(std::lround(std::clamp(speech[i] * gain, -32768.0, 32767.0))));
    out.resize(out.size() + size_t(0.15 * rate), 0);
    return out;
}

int RunVoicesCommand(const std::vector<std::string>& args) {
    if (args.size() != 2) Fail("voices", "usage: voices <table.tsv> <output folder>");
    const std::string file = args[0];
    const std::filesystem::path outDir = args[1];
    const VoiceTable table = ReadTable(file);

    // Synchronous output delivers samples through the callback instead of playing them, and the
    // return value is the sample rate. The last flag makes missing data an error result here
    // rather than an exit from the process.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) Fail(file, "espeak-ng could not start (is espeak-ng-data installed?)");
    espeak_SetSynthCallback(Collect);
    // A voice file's name, or else a language code ("fr-fr+f3"), as the espeak-ng program tries them.
    if (espeak_SetVoiceByName(table.voice.c_str()) != EE_OK) {
        espeak_VOICE wanted{};
        wanted.languages = table.voice.c_str();
        if (espeak_SetVoiceByProperties(&wanted) != EE_OK) Fail(file, "espeak-ng has no voice \"" + table.voice + "\"");
    }
    // The final 0 sets an absolute value, not a change to the current one.
    for (const auto& [parameter, value] : table.parameters) espeak_SetParameter(parameter, value, 0);

    for (const auto& [clip, text] : table.clips) {
        std::vector<int16_t> speech;
        heard = &speech;
        const espeak_ERROR result =
            espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
        espeak_Synchronize();
        // Cleared before speech goes out of scope, so the callback has no dangling vector to write
        // to.
        heard = nullptr;
        if (result != EE_OK) Fail(file, "espeak-ng could not speak clip \"" + clip + "\"");
        const std::vector<int16_t> shaped = ShapeSpokenClip(speech, rate);
        if (shaped.empty()) Fail(file, "clip \"" + clip + "\" comes out silent");
        // A slash in the clip path puts the file in a subfolder of the output folder.
        WriteFile(outDir / (clip + ".ogg"), EncodeOggVorbis(shaped, rate, kQuality, Serial(clip)));
    }
    espeak_Terminate();
    return 0;
}

}  // namespace content
