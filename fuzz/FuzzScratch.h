// For the fuzz targets whose reader takes a file: one scratch folder per target and process
// (logging switched off, since a line per refusal would dominate the run), and the input
// written to a file in it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"

namespace fuzz {

inline std::filesystem::path ScratchFolder(const std::string& target) {
    auto dir = std::filesystem::temp_directory_path() / ("sketchory-fuzz-" + target + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::Log::SetEnabled(false);
    return dir;
}

inline void WriteInput(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace fuzz
