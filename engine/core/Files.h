// Files in the persistent data folder: whole-file reads, atomic replacement, folder
// creation and the check for names that come from data. Errors are returned as text,
// never thrown. Not a virtual file system.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Files {

// The whole file, or nullopt with *error set (missing, unreadable, larger than maxBytes).
std::optional<std::vector<uint8_t>> ReadAll(const std::filesystem::path& file, std::string* error = nullptr,
                                            uint64_t maxBytes = uint64_t(1) << 31);

// Replaces `file` with `data` so that a reader sees the old or the new content, never a
// mix: writes "<file>.tmp-<unique>", flushes it to disk, renames it over `file`. Creates
// missing parent folders. On failure the old file is untouched and *error says why.
bool WriteAtomic(const std::filesystem::path& file, std::span<const uint8_t> data, std::string* error = nullptr);
bool WriteAtomic(const std::filesystem::path& file, std::string_view text, std::string* error = nullptr);

// Creates the folder and its parents when missing; false with *error when it cannot.
bool EnsureDirectory(const std::filesystem::path& dir, std::string* error = nullptr);

// True when `name` may be used as one path component taken from data: not empty, not
// "." or "..", no '/' or '\\', no NUL, not absolute.
bool IsSafeName(std::string_view name);

// True when `relative` is a relative path whose every component is a safe name.
bool IsSafeRelativePath(std::string_view relative);

}  // namespace engine::Files
