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

// The whole file, or nullopt with *error set (missing, unreadable, not a regular file,
// larger than maxBytes). The kind and size are checked before anything is read, so a FIFO
// or a device never blocks the reader.
std::optional<std::vector<uint8_t>> ReadAll(const std::filesystem::path& file, std::string* error = nullptr,
                                            uint64_t maxBytes = uint64_t(1) << 31);

// At most the first `bytes` bytes of `file` (fewer when it is shorter), with the same
// checks of its kind as ReadAll.
std::optional<std::vector<uint8_t>> ReadStart(const std::filesystem::path& file, size_t bytes,
                                              std::string* error = nullptr);

// Replaces `file` with `data` so that a reader sees the old or the new content, never a
// mix: writes "<file>.tmp-<pid>-<n>", flushes it to disk, renames it over `file` and
// flushes the folder, so a write reported done survives a power cut. Creates missing
// parent folders (flushed too). On failure the old file is untouched and *error says why.
bool WriteAtomic(const std::filesystem::path& file, std::span<const uint8_t> data, std::string* error = nullptr);
bool WriteAtomic(const std::filesystem::path& file, std::string_view text, std::string* error = nullptr);

// Creates the folder and its parents when missing; false with *error when it cannot.
bool EnsureDirectory(const std::filesystem::path& dir, std::string* error = nullptr);

// True for the names of WriteAtomic's temporary files ("<name>.tmp-<pid>-<n>").
bool IsTemporaryName(std::string_view name);
// Removes the temporary files WriteAtomic left in `dir` (not its subfolders) when a write
// was interrupted: every file of that naming that is not being written by this process,
// nor by another live process in the last minutes. Files of any other name are never
// touched. Returns how many were removed.
size_t RemoveStaleTemporaries(const std::filesystem::path& dir);

// True when `name` may be used as one path component taken from data: not empty, not
// "." or "..", no '/' or '\\', no NUL, not absolute.
bool IsSafeName(std::string_view name);

// True when `relative` is a relative path whose every component is a safe name.
bool IsSafeRelativePath(std::string_view relative);

}  // namespace engine::Files
