// The built asset tree's character folders, for the benchmarks that load a character.
#pragma once
#include <filesystem>
#include <string>

// <assets>/Characters/<category>/<name>, or empty when no category has it.
inline std::filesystem::path BenchCharacterFolder(const std::string& name) {
    std::error_code ec;
    for (const auto& category : std::filesystem::directory_iterator(std::filesystem::path(SKETCHORY_BENCH_ASSET_DIR) / "Characters", ec))
        if (std::filesystem::is_directory(category.path() / name)) return category.path() / name;
    return {};
}
