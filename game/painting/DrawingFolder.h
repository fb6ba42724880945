// A drawing folder as every reader must see it: the ".dat" record is the truth (it holds
// the snapshot), and its ".png" beside it is a copy. Saves write the record first and the
// picture after, so an interrupted save (a kill, a full disk) can leave a picture that is
// missing or older than its record, and temporary files of the atomic writes. Opening the
// folder puts that right before anything is read. Not a reader of the files' contents
// beyond the record's snapshot. Leans on engine/core/Files and NrbfSaveData.h.
#pragma once
#include <cstddef>
#include <filesystem>

namespace Quillby::Sketchory {

struct DrawingFolderRepair {
    size_t temporariesRemoved = 0;  // stale "<file>.tmp-<pid>-<n>" left by interrupted writes
    size_t picturesRewritten = 0;   // ".png" files missing or behind their record
};

// Removes stale temporary files and rewrites from its record every picture that is
// missing or older than the record (or as old, on a file system with coarse times, and
// different from the record's snapshot). A picture without a record is left alone (readers do
// not take it for a drawing, see IsDrawingPicture); a record that cannot be read is logged
// and its picture left as it is. Must not run while writes into `folder` are pending.
DrawingFolderRepair RepairDrawingFolder(const std::filesystem::path& folder);

// RepairDrawingFolder the first time `folder` is opened in this process (after the
// pending drawing writes have finished), and again after a save into it failed halfway.
void OpenDrawingFolder(const std::filesystem::path& folder);
// Marks `folder` for another repair at its next opening (a save there failed halfway).
void RecheckDrawingFolder(const std::filesystem::path& folder);

// False for a ".png" whose ".dat" record is not beside it: such a picture is not a drawing.
// True for every other path.
bool IsDrawingPicture(const std::filesystem::path& file);

}  // namespace Quillby::Sketchory
