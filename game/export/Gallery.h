// The "Gallery" folder of the data folder, where keepsakes (animated pictures, printable
// pages) are written for grown-ups to take away, and what the desktop needs to show it:
// file names from the character's name and the time, the folder's file:// address, and
// the paper size a locale prints on.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/gfx/PicturePages.h"

namespace Quillby::Sketchory {

inline constexpr const char* kGalleryFolder = "Gallery";

// <data folder>/Gallery; empty when the data folder is (no files are kept then).
std::filesystem::path GalleryFolder(const std::filesystem::path& dataFolder);

// "<character>-<YYYYMMDD-HHMMSS>" with only letters, digits, '-' and '_' of the
// character's name kept ("Keepsake" when nothing is left); `stamp` is the local time.
std::string KeepsakeBaseName(const std::string& character, const std::string& stamp);
// The local time now as "YYYYMMDD-HHMMSS".
std::string LocalTimeStamp();

// An absolute folder as a file:// address, every byte outside the unreserved set and '/'
// percent-encoded, so no character of the path can change what the address means.
// Empty for a relative path.
std::string FileUrl(const std::filesystem::path& folder);

// Letter for the locales of the Americas that print on it (US, Canada, Mexico, Chile,
// Colombia, Venezuela, the Philippines and a few more), A4 for every other; the first
// locale that names a country decides ("en-US", "fr_CA"); none: A4.
engine::PaperSize PaperForLocales(const std::vector<std::string>& locales);

}  // namespace Quillby::Sketchory
