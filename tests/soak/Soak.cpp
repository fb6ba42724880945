// The soak: thousands of strokes and bucket fills over several characters in one headless
// run of the real game, built with the sanitizers (LeakSanitizer reports any leak at exit).
// Prints the resident memory every few thousand frames and the bytes of the data folder
// after each character, so growth shows. Not part of the test run:
//   build/test/tests/sketchory_soak [STROKES] [DATA_DIR] [CHARACTER...]
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"
#include "app/scenes/PaintingScene.h"
#include "engine/core/Engine.h"

namespace fs = std::filesystem;

namespace {
constexpr int kSettleFrames = 360 + 1 + 30;  // the camera settles; the privacy notice is accepted
constexpr int kRoundFrames = 2 + 1 + 5 + 1 + 2 + 1 + 1 + 1 + 20;  // one stroke and one fill, below

long ResidentKb() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * 4;
}

uintmax_t FolderBytes(const fs::path& dir) {
    uintmax_t total = 0;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) total += it->file_size(ec);
    return total;
}

// One character's block: settle, then `rounds` rounds of a pencil stroke and a bucket tap,
// moving over the middle left of the screen where the body part lies.
void WriteBlock(std::ostream& out, int rounds, int salt) {
    out << "wait 360\npress PrivacyAccept\nwait 30\n";  // pressing a notice not shown is skipped
    for (int r = 0; r < rounds; ++r) {
        const int k = r + salt;
        const int y = 200 + (k * 37) % 320;
        out << "key p\nkey " << (k % 10) << "\n";
        out << "down 340 " << y << "\n";
        for (int x = 380; x <= 540; x += 40) out << "move " << x << " " << y + (x / 40 % 3) * 6 << "\n";
        out << "up 560 " << y << "\nwait 2\n";
        const int fx = 360 + (k * 53) % 220, fy = 220 + (k * 29) % 280;
        out << "key f\ndown " << fx << " " << fy << "\nup " << fx << " " << fy << "\nwait 20\n";
    }
}
}  // namespace

int main(int argc, char** argv) {
    const int strokes = argc > 1 ? std::max(2, std::atoi(argv[1])) : 10000;  // strokes and fills together
    const fs::path data = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "sketchory-soak";
    std::vector<std::string> characters;
    for (int i = 3; i < argc; ++i) characters.push_back(argv[i]);
    if (characters.empty()) characters = {"Ladybug", "Bee", "Kitten", "Cow"};
    const int rounds = strokes / 2 / int(characters.size());

    fs::remove_all(data);
    fs::create_directories(data);
    const fs::path script = data.parent_path() / (data.filename().string() + "-script.txt");
    std::vector<int> ends;  // the frame each character's block ends at
    {
        std::ofstream out(script);
        int frame = 0;
        for (size_t c = 0; c < characters.size(); ++c) {
            WriteBlock(out, rounds, int(c) * 7);
            frame += kSettleFrames + rounds * kRoundFrames;
            ends.push_back(frame);
        }
    }

    app::Options o;
    o.headless = true;
    o.dataDir = data.string();
    o.scriptFile = script.string();
    o.paintCharacter = characters[0];
    size_t current = 0;
    std::printf("frame,character,resident_kb,data_bytes\n");
    o.afterFrame = [&](engine::Engine& e, int frame) {
        if (frame % 3000 == 0)
            std::printf("%d,%s,%ld,%ju\n", frame, characters[current].c_str(), ResidentKb(), FolderBytes(data));
        if (current + 1 < characters.size() && frame == ends[current]) {
            std::printf("%d,%s,%ld,%ju\n", frame, characters[current].c_str(), ResidentKb(), FolderBytes(data));
            ++current;
            std::string error;
            if (!app::ChooseCharacterForPainting(e, characters[current], &error)) {
                std::fprintf(stderr, "soak: %s\n", error.c_str());
                e.Quit();
                return;
            }
            e.Scenes().LoadNow("Daubly Scene", engine::LoadSceneMode::Single);
        }
    };
    std::fflush(stdout);
    const int status = app::RunGame(o);
    std::printf("end,%s,%ld,%ju\n", characters[current].c_str(), ResidentKb(), FolderBytes(data));
    for (const auto& c : characters)
        std::printf("# %s: %ju bytes of drawings\n", c.c_str(), FolderBytes(data / c));
    return status;
}
