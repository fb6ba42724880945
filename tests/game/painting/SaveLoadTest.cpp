// The saved drawing of a body part through the canvas: the record and the snapshot files,
// their agreement, the snapshot of an unpainted part, revisiting a part, damaged and
// mis-sized records, saves in quick succession and the key-versus-slot file names.
#include <gtest/gtest.h>

#include <fstream>

#include "PaintingWorld.h"
#include "engine/gfx/Png.h"
#include "game/painting/DrawingSaver.h"
#include "game/painting/DrawingSnapshot.h"
#include "game/painting/NrbfSaveData.h"

using namespace paintingtest;
using Quillby::Sketchory::PathUtil;
using Quillby::Sketchory::ReadSaveDataFile;

namespace {
// Drives a canvas in a PaintingWorld and checks what reaches the disk and what comes back from it.
// A save starts either from the screenshot routine or from the release of a stroke, and its files
// are written in the background, so a test must wait for pending writes before it reads them.
// Loading goes through SetCanvasImage, which restores a saved drawing when the back button flag is
// set and otherwise starts cleared. The tests compare the record, the PNG file and the canvas
// arrays with each other.
void Save(PaintingWorld& w) {
    w.paint->StartRoutine(w.paint->TakeScreenShot());
    PathUtil::WaitForPendingWrites();
}

// Draws one horizontal line from x 40 to x 160. The release queues the save, and the wait means
// that both files are on disk when this returns.
void Stroke(PaintingWorld& w, float y, engine::Color32 colour) {
    w.paint->MultiColor = false;
    w.paint->paintColor = colour;
    w.Down(40, y);
    w.Move(160, y);
    w.Up(160, y);
    PathUtil::WaitForPendingWrites();
}

// The temporary stream is closed when the statement ends, so a reader that follows sees all the
// bytes. An existing file is replaced.
void WriteBytes(const std::filesystem::path& f, const std::vector<uint8_t>& bytes) {
    std::ofstream(f, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& f) {
    std::ifstream in(f, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}
}  // namespace

TEST(SaveLoadTest, UnpaintedPartSavesWhiteInsideAndTransparentOutside) {
    PaintingWorld w("save-unpainted");
    ASSERT_TRUE(w.Settle());
    Save(w);
    auto record = ReadSaveDataFile(w.DrawingFolder() / "body.dat");
    ASSERT_TRUE(record);
    const auto& d = record->data;
    EXPECT_EQ(d.path, (w.DrawingFolder() / "body.png").string());
    // Unpainted, the record must still hold both canvas arrays in full, byte for byte.
    EXPECT_EQ(*d.savedPixels, w.paint->pixels);
    EXPECT_EQ(*d.savedPixelsOnlyDrawn, w.paint->toSavePixels);
    EXPECT_EQ(d.targetCamPositionX, w.paint->targetCamPosition.x);
    EXPECT_EQ(d.targetCamPositionZ, -10.0f);
    EXPECT_EQ(d.targetCamSize, w.paint->targetCamSize);
    EXPECT_EQ(ReadBytes(*d.path), *d.mtexture) << "the .png file and mtexture are the same bytes";

    // Bottom-up rows make row y of the decoded picture the same row as y in GetPixel32 below.
    engine::PngImage png = engine::DecodePng(*d.mtexture, engine::RowOrder::BottomUp);
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, 200);
    const TexturePtr image = w.holder->images[0];
    // Steps of 7 and 3 sample 22 rows of 67 pixels, 1474 points in all, spread over the image
    // without checking each pixel.
    for (int y = 0; y < 150; y += 7)
        for (int x = 0; x < 200; x += 3) {
            // Four bytes per pixel, 200 pixels per row: x 3, y 7 starts at (7 * 200 + 3) * 4 =
            // 5612.
            const uint8_t* s = png.pixels.data() + (size_t(y) * 200 + size_t(x)) * 4;
            const bool interior = image->GetPixel32(x, y) == kWhite;
            // Pixels outside the part keep white as their colour and differ only in alpha, which
            // is 0 there and 255 inside.
            EXPECT_EQ(engine::Color32(s[0], s[1], s[2], s[3]), (engine::Color32{255, 255, 255, uint8_t(interior ? 255 : 0)}))
                << x << "," << y;
        }
    EXPECT_TRUE(w.paint->LoadNextImage == false) << "nothing painted: not done";
}

TEST(SaveLoadTest, PaintedSaveMatchesTheSnapshotRuleAndTheCounts) {
    engine::LogCapture log;
    PaintingWorld w("save-painted");
    ASSERT_TRUE(w.Settle());
    Stroke(w, 75, {0, 0, 255, 255});
    auto record = ReadSaveDataFile(w.DrawingFolder() / "body.dat");
    ASSERT_TRUE(record);
    std::vector<uint8_t> expected(w.paint->pixels.size());
    // The expected picture is built from the live canvas arrays, which the save left as they were
    // after the stroke. Decoded pixels are compared, not PNG bytes, so this test does not depend
    // on how the encoder packs them.
    Quillby::Sketchory::BuildDrawingSnapshot(w.paint->toSavePixels, w.paint->toSaveClearPixels, w.paint->pixels, expected);
    engine::PngImage png = engine::DecodePng(*record->data.mtexture, engine::RowOrder::BottomUp);
    EXPECT_EQ(png.pixels, expected);
    EXPECT_TRUE(log.Contains("Black Area "));
    EXPECT_TRUE(log.Contains("Total Area "));
    EXPECT_EQ(w.paint->BlackPixelsText, nullptr);  // no labels in this scene: the log carries them
}

TEST(SaveLoadTest, A512CanvasRecordHoldsMegabyteArrays) {
    PaintingWorld w("save-512", {.images = {BodyPartImage("body", 512, 512)}});
    ASSERT_TRUE(w.Settle(2000));
    Save(w);
    auto record = ReadSaveDataFile(w.DrawingFolder() / "body.dat");
    ASSERT_TRUE(record);
    // 512 * 512 pixels at 4 bytes each make 1048576 bytes, for each of the two arrays.
    EXPECT_EQ(record->data.savedPixels->size(), 1048576u);
    EXPECT_EQ(record->data.savedPixelsOnlyDrawn->size(), 1048576u);
}

TEST(SaveLoadTest, GoingBackRestoresTheSavedPixelsGoingForwardDoesNot) {
    PaintingWorld w("save-revisit");
    ASSERT_TRUE(w.Settle());
    Stroke(w, 60, {200, 0, 0, 255});
    // These are copies, taken before SetCanvasImage clears the live arrays.
    const auto pixels = w.paint->pixels, layer = w.paint->toSavePixels;
    // If the stroke had changed nothing, the later comparison with the saved pixels would also
    // pass on a cleared canvas.
    ASSERT_NE(pixels, w.paint->clearPixels);

    w.paint->SetCanvasImage(w.holder->images[0]);  // forward to it for the first time
    EXPECT_EQ(w.paint->pixels, w.paint->clearPixels) << "a first visit starts cleared even with a file";
    w.paint->isBackButtonUsed = true;               // the child came back
    w.paint->isGoingForward = true;
    w.paint->SetCanvasImage(w.holder->images[0]);
    EXPECT_EQ(w.paint->pixels, pixels);
    EXPECT_EQ(w.paint->toSavePixels, layer);
    EXPECT_FALSE(w.paint->isGoingForward);
    // The arrays alone do not prove that the child sees the drawing, so the texture's own bytes
    // are compared as well.
    EXPECT_EQ(std::vector<uint8_t>(w.paint->drawingTexture->GetRawTextureData().begin(),
                                   w.paint->drawingTexture->GetRawTextureData().end()),
              pixels)
        << "and shown";
}

// Each row turns the good file into a bad one: cut in half, not a record at all, or a well-formed
// record whose arrays do not fit the canvas.
TEST(SaveLoadTest, UnreadableOrMisSizedRecordsLeaveTheCanvasCleared) {
    const struct Row {
        const char* what;
        std::function<std::vector<uint8_t>(const std::vector<uint8_t>& good)> make;
    } rows[] = {
        {"torn", [](const std::vector<uint8_t>& good) { return std::vector<uint8_t>(good.begin(), good.begin() + ptrdiff_t(good.size() / 2)); }},
        {"foreign", [](const std::vector<uint8_t>&) { return std::vector<uint8_t>{0x89, 'P', 'N', 'G', 13, 10, 26, 10}; }},
        {"mis-sized", [](const std::vector<uint8_t>&) {
             Quillby::Sketchory::SaveData d;
             d.path = "x.png";
             // 16 pixels make 64 bytes, less than a single row of the 200-pixel-wide canvas, which
             // takes 800. The record itself decodes, so only a size check can turn it away.
             d.savedPixels = std::vector<uint8_t>(16 * 4, 7);
             d.savedPixelsOnlyDrawn = std::vector<uint8_t>(16 * 4, 7);
             return *Quillby::Sketchory::EncodeSaveData(d);
         }},
    };
    for (const Row& r : rows) {
        PaintingWorld w("save-damaged");
        ASSERT_TRUE(w.Settle());
        Stroke(w, 75, {0, 200, 0, 255});
        const auto file = w.DrawingFolder() / "body.dat";
        // The good bytes are read in full before WriteBytes opens the same file and empties it.
        WriteBytes(file, r.make(ReadBytes(file)));
        // The capture starts after the stroke and its save, so a message found here comes from the
        // load.
        engine::LogCapture log;
        w.paint->isBackButtonUsed = true;
        w.paint->SetCanvasImage(w.holder->images[0]);
        EXPECT_EQ(w.paint->pixels, w.paint->clearPixels) << r.what;
        // Both arrays must be back at their cleared state; restoring just one would leave the
        // canvas and the layer to be saved out of step.
        EXPECT_EQ(w.paint->toSavePixels, w.paint->toSaveClearPixels) << r.what;
        EXPECT_TRUE(log.Contains(file.string())) << r.what << ": reported with the path";
    }
}

TEST(SaveLoadTest, QuickSavesEndWithTheLastOne) {
    PaintingWorld w("save-quick");
    ASSERT_TRUE(w.Settle());
    for (int i = 0; i < 6; ++i) {
        w.paint->MultiColor = false;
        // Each stroke has its own red, 0 to 200 in steps of 40, and its own height, 20 to 95, so
        // an earlier save cannot be mistaken for the last.
        w.paint->paintColor = {uint8_t(40 * i), 10, 10, 255};
        w.Down(40, 20.0f + 15 * i);
        w.Move(160, 20.0f + 15 * i);
        w.Up(160, 20.0f + 15 * i);  // each release queues a save; nobody waits in between
    }
    const auto last = w.paint->pixels;
    w.paint->isBackButtonUsed = true;
    w.paint->SetCanvasImage(w.holder->images[0]);  // the reader waits for the pending writes
    EXPECT_EQ(w.paint->pixels, last);
    auto record = ReadSaveDataFile(w.DrawingFolder() / "body.dat");
    ASSERT_TRUE(record);
    // If the record and the PNG came from different strokes, these bytes would differ.
    EXPECT_EQ(ReadBytes(w.DrawingFolder() / "body.png"), *record->data.mtexture) << "the pair comes from one save";
}

TEST(SaveLoadTest, FilesAreNamedAfterTheKeyAndFoundByKeyThenSlot) {
    // The capture must exist before the world is built, because the warning is logged during
    // construction.
    engine::LogCapture log;
    PaintingWorld w("save-key", {.images = {BodyPartImage("torso", 200, 150)},
                                 .rigSetup = [](Quillby::Sketchory::changeSpineTextures& r) { r.slotBodyParts[0].key = "torso"; }});
    EXPECT_EQ(log.Count("key \"torso\" and slot \"body\" differ"), 1u) << "one warning at set-up";
    ASSERT_TRUE(w.Settle());
    Save(w);
    EXPECT_TRUE(std::filesystem::exists(w.DrawingFolder() / "torso.dat"));
    EXPECT_EQ(w.rig->DrawingRecordPath(0), (w.DrawingFolder() / "torso.dat").string());
    // After the rename no file carries the key's name, so the path can only be found through the
    // slot.
    std::filesystem::rename(w.DrawingFolder() / "torso.dat", w.DrawingFolder() / "body.dat");
    EXPECT_EQ(w.rig->DrawingRecordPath(0), (w.DrawingFolder() / "body.dat").string()) << "the slot's name as the fallback";
}

// Builds by hand the save that the canvas queued and writes it directly to another record file.
// Every field taken from the canvas must be copied, the camera values included, since one that is
// left out would change the record's bytes. The mtexture field stays unset here: the matching
// records show that WriteDrawing fills it from the snapshot.
TEST(SaveLoadTest, BackgroundSaveGivesTheBytesOfASynchronousOne) {
    PaintingWorld w("save-identical");
    ASSERT_TRUE(w.Settle());
    Stroke(w, 75, {10, 120, 230, 255});  // saved through the background writer
    DaublyManager& p = *w.paint;
    Quillby::Sketchory::DrawingSave save;
    save.recordFile = w.dataDir / "sync.dat";
    save.width = p.texWidth;
    save.height = p.texHeight;
    save.data.path = (w.DrawingFolder() / "body.png").string();  // the same path inside the record
    save.data.savedPixels = p.pixels;
    save.data.savedPixelsOnlyDrawn = p.toSavePixels;
    save.snapshot.resize(p.pixels.size());
    Quillby::Sketchory::BuildDrawingSnapshot(p.toSavePixels, p.toSaveClearPixels, p.pixels, save.snapshot);
    save.data.targetCamPositionX = p.targetCamPosition.x;
    save.data.targetCamPositionY = p.targetCamPosition.y;
    save.data.targetCamPositionZ = p.targetCamPosition.z;
    save.data.targetCamSize = p.targetCamSize;
    // Read before WriteDrawing runs, because that call overwrites the file and the comparison at
    // the end needs the earlier bytes.
    const auto png = ReadBytes(w.DrawingFolder() / "body.png");
    ASSERT_TRUE(Quillby::Sketchory::WriteDrawing(save));  // rewrites body.png with its own bytes
    EXPECT_EQ(ReadBytes(w.dataDir / "sync.dat"), ReadBytes(w.DrawingFolder() / "body.dat"));
    EXPECT_EQ(ReadBytes(w.DrawingFolder() / "body.png"), png);
}
