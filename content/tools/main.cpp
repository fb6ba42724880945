// sketchory-content: the build-time tool that turns the sources under content/ into the
// asset tree. One command per kind of asset; CMake runs one invocation per output group so
// rebuilds stay incremental. Every failure is one line "<file>: <problem>" and exit code 1.
#include <cstdio>
#include <string>
#include <vector>

#include "content/tools/ArtCommand.h"
#include "content/tools/CharacterCommand.h"
#include "content/tools/ContentError.h"
#include "content/tools/MontageCommand.h"
#include "content/tools/PagesCommand.h"
#include "content/tools/StringsCommand.h"
#include "content/tools/VoicesCommand.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: sketchory-content <command> ...\n"
                 "  art <source.svg> <output.png> [--size WxH] [--var NAME=VALUE]...\n"
                 "  character <character.json> <output folder> [--sheet <preview.png>]\n"
                 "  montage <output.png> <cell size> <image.png>...\n"
                 "  pages <output pages.json> <character.json>...\n"
                 "  strings <output folder> <table.json>...\n"
                 "  voices <table.tsv> <output folder>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    std::string command = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    try {
        if (command == "art") return content::RunArtCommand(args);
        if (command == "character") return content::RunCharacterCommand(args);
        if (command == "montage") return content::RunMontageCommand(args);
        if (command == "pages") return content::RunPagesCommand(args);
        if (command == "strings") return content::RunStringsCommand(args);
        if (command == "voices") return content::RunVoicesCommand(args);
        return Usage();
    } catch (const content::ContentError& e) {
        std::fprintf(stderr, "%s: %s\n", e.file.c_str(), e.problem.c_str());
        return 1;
    }
}

// The tool links system libraries (glib, fontconfig, pango beneath librsvg, espeak-ng) that keep
// process-lifetime allocations on purpose; only our own leaks should fail a sanitised run.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libglib\nleak:libgobject\nleak:libfontconfig\nleak:libpango\nleak:librsvg\nleak:libcairo\nleak:libharfbuzz\nleak:libespeak-ng\n";
}
