// Writing build outputs: whole files put in place by rename, so an interrupted build never
// leaves a half-written asset that a later incremental build would trust. No fsync: the
// build folder is scratch space and speed matters more than surviving a power cut.
#pragma once
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace content {

// Throws ContentError naming `file` when it cannot be written. Creates parent folders.
void WriteFile(const std::filesystem::path& file, std::span<const uint8_t> bytes);
void WriteFile(const std::filesystem::path& file, std::string_view text);

// The whole file as text; throws ContentError naming `file` when it cannot be read.
std::string ReadText(const std::filesystem::path& file);

}  // namespace content
