// What the built asset tree holds, for the scene tests that need a character from it.
#pragma once
#include <filesystem>
#include <system_error>

namespace apptest {

// Whether the asset tree has the Ladybug (in any category).
inline bool HaveLadybug() {
    std::error_code ec;
    for (const auto& c : std::filesystem::directory_iterator(std::filesystem::path(SKETCHORY_ASSET_DIR) / "Characters", ec))
        if (std::filesystem::is_directory(c.path() / "Ladybug")) return true;
    return false;
}

}  // namespace apptest
