// sketchory-dat: inspect a saved-drawing ".dat" file. `info` lists the fields, `png`
// extracts the snapshot, `check` tells whether the file is sound. Reads with the game's
// own codec (game/painting/NrbfSaveData.h); it never modifies the input.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>
#include <string>
#include <string_view>
#include <vector>

#include "app/sketchory-dat/Sha256.h"
#include "engine/core/Files.h"
#include "game/painting/NrbfSaveData.h"
#include "game/painting/SaveDataListing.h"

namespace {
using namespace Quillby::Sketchory;

constexpr int kExitOk = 0, kExitBadFile = 1, kExitUsage = 2;

constexpr const char* kUsage =
    "usage: sketchory-dat info FILE        list the record's fields (field=value lines)\n"
    "       sketchory-dat png FILE OUT.png write the PNG snapshot (mtexture) to OUT.png\n"
    "       sketchory-dat check FILE       print \"ok\" when FILE is a sound saved drawing\n"
    "Exit status: 0 done, 1 the file is missing, damaged or has no snapshot, 2 bad arguments.\n";

int Usage(const char* problem) {
    std::fprintf(stderr, "sketchory-dat: %s\n%s", problem, kUsage);
    return kExitUsage;
}

// Reads FILE; on failure prints the reason and returns nullopt. The file's kind and size
// are checked before it is opened for reading (Files::ReadAll), and its first bytes before
// the whole is read, so a FIFO, a device or a large file of something else costs nothing.
std::optional<SaveDataFile> Load(const char* file, std::vector<uint8_t>* rawBytes = nullptr) {
    std::string error;
    constexpr size_t kStartBytes = 4096;
    std::optional<std::vector<uint8_t>> start = engine::Files::ReadStart(file, kStartBytes, &error);
    if (!start) {
        std::fprintf(stderr, "sketchory-dat: %s\n", error.c_str());
        return std::nullopt;
    }
    if (start->size() == kStartBytes && !DecodeSaveData(*start, &error) && error.rfind("truncated", 0) != 0) {
        std::fprintf(stderr, "sketchory-dat: %s: %s\n", file, error.c_str());
        return std::nullopt;
    }
    std::optional<std::vector<uint8_t>> bytes = engine::Files::ReadAll(file, &error, kSaveDataMaxFileBytes);
    if (!bytes) {
        std::fprintf(stderr, "sketchory-dat: %s\n", error.c_str());
        return std::nullopt;
    }
    std::optional<SaveDataFile> record = DecodeSaveData(*bytes, &error);
    if (!record) {
        std::fprintf(stderr, "sketchory-dat: %s: %s\n", file, error.c_str());
        return std::nullopt;
    }
    if (rawBytes) *rawBytes = std::move(*bytes);
    return record;
}

// The library name as it stands, or quoted when it needs escapes (control characters,
// quotes), so that a strange name cannot break the one-line-per-field output.
std::string LibraryText(const std::string& name) {
    std::string quoted = QuoteText(name);
    return quoted.size() == name.size() + 2 ? name : quoted;
}

int Info(const char* file) {
    std::vector<uint8_t> bytes;
    std::optional<SaveDataFile> record = Load(file, &bytes);
    if (!record) return kExitBadFile;
    std::string out = "# library=" + LibraryText(record->layout.libraryName) + "\n";
    out += "# class=" + std::string(kSaveDataClassName) + "\n";
    out += "# file_bytes=" + std::to_string(bytes.size()) + "\n";
    for (const std::string& line : ListSaveData(record->data, DatTool::Sha256Hex)) out += line + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return kExitOk;
}

int Png(const char* file, const char* outFile) {
    std::optional<SaveDataFile> record = Load(file);
    if (!record) return kExitBadFile;
    const std::optional<std::vector<uint8_t>>& png = record->data.mtexture;
    if (!png || png->empty()) {
        std::fprintf(stderr, "sketchory-dat: %s: the snapshot (mtexture) is %s\n", file, png ? "empty" : "null");
        return kExitBadFile;
    }
    // Only into a folder that exists: a mistyped OUT must not leave new folders behind.
    const std::filesystem::path out(outFile);
    const std::filesystem::path folder = out.parent_path().empty() ? std::filesystem::path(".") : out.parent_path();
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::fprintf(stderr, "sketchory-dat: the folder of %s does not exist\n", outFile);
        return kExitBadFile;
    }
    std::string error;
    if (!engine::Files::WriteAtomic(outFile, *png, &error)) {
        std::fprintf(stderr, "sketchory-dat: %s\n", error.c_str());
        return kExitBadFile;
    }
    return kExitOk;
}

int Check(const char* file) {
    if (!Load(file)) return kExitBadFile;
    std::puts("ok");
    return kExitOk;
}

int Run(int argc, char** argv) {
    if (argc < 2) return Usage("no command given");
    std::string_view command = argv[1];
    if (command == "-h" || command == "--help" || command == "help") {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (command == "info" || command == "check") {
        if (argc != 3) return Usage(("'" + std::string(command) + "' takes one FILE").c_str());
        return command == "info" ? Info(argv[2]) : Check(argv[2]);
    }
    if (command == "png") {
        if (argc != 4) return Usage("'png' takes FILE and OUT.png");
        return Png(argv[2], argv[3]);
    }
    return Usage(("unknown command '" + std::string(command) + "'").c_str());
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sketchory-dat: %s\n", e.what());
        return kExitBadFile;
    }
}
