// sketchory: the game. See app/cli/CommandLine.cpp for the options.
#include <cstdio>

#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"
#include "app/cli/ListCharacters.h"
#include "app/scenes/SceneAssets.h"

// Options are settled in a fixed order: a command line that fails to parse exits with 2, help wins
// over version, version over the character list, and the game starts only when none of them was
// asked for.
int main(int argc, char** argv) {
    std::string error;
    auto options = app::ParseCommandLine(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "sketchory: %s\n%s", error.c_str(), app::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("%s %s\n", SKETCHORY_PRODUCT_NAME, SKETCHORY_VERSION);
        return 0;
    }
    if (options->listCharacters) return app::ListCharacters(app::Assets(), stdout, stderr);
    return app::RunGame(*options);
}
