// `sketchory --list-characters` over an asset tree of 50 characters: the built tree's
// category folders, and a page list naming its characters in turn until there are 50.
// The goal is absolute: at most 30 ms for the 50.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/cli/ListCharacters.h"

namespace fs = std::filesystem;

namespace {

constexpr int kCharacters = 50;

// A tree beside the built one: Characters/<Category> link to the built folders.
fs::path FiftyCharacterTree() {
    const fs::path built = fs::path(SKETCHORY_BENCH_ASSET_DIR) / "Characters";
    const fs::path root = fs::temp_directory_path() / "sketchory-bench-list";
    fs::remove_all(root);
    fs::create_directories(root / "Characters");
    std::ifstream in(built / "pages.json");
    nlohmann::json pages = nlohmann::json::parse(in, nullptr, false);
    if (pages.is_discarded()) return {};
    std::vector<nlohmann::json> tiles;
    for (const auto& page : pages["pages"])
        for (const auto& tile : page["tiles"]) tiles.push_back(tile);
    if (tiles.empty()) return {};
    nlohmann::json page = {{"CategroyName", "All"}, {"tiles", nlohmann::json::array()}};
    for (int i = 0; i < kCharacters; ++i) page["tiles"].push_back(tiles[size_t(i) % tiles.size()]);
    std::ofstream(root / "Characters" / "pages.json") << nlohmann::json{{"pages", {page}}}.dump();
    for (const auto& entry : fs::directory_iterator(built))
        if (entry.is_directory()) fs::create_directory_symlink(entry.path(), root / "Characters" / entry.path().filename());
    return root;
}

void BM_ListCharacters50(benchmark::State& state) {
    const fs::path tree = FiftyCharacterTree();
    if (tree.empty()) return state.SkipWithError("asset tree not built");
    FILE* sink = std::fopen("/dev/null", "w");
    int status = 0;
    for (auto _ : state) status |= app::ListCharacters(tree, sink, sink);
    std::fclose(sink);
    if (status != 0) state.SkipWithError("a character was not listed");
    state.counters["characters"] = kCharacters;
}
BENCHMARK(BM_ListCharacters50)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
