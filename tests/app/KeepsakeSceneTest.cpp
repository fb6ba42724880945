// Keepsakes as a parent makes them: the child colours the Ladybug (the journey's visit)
// and watches it; the animation scene's keepsake button and the settings panel's print
// and gallery buttons each ask the parental gate first (a wrong answer writes nothing),
// then write the painted character's loop as an animated WebP and a GIF, read back here
// with libwebp's and giflib's decoders, the printable pages as a PDF, read by pdfinfo, and
// open the gallery folder through the link opener.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/export/KeepsakeButton.h"
#include "engine/core/Files.h"
#include "game/skin/changeSpineTextures.h"
#include "skeleton/SkeletonAnimation.h"
#include "tests/app/ParentsDriver.h"
#include "tests/engine/gfx/AnimatedDecode.h"

namespace fs = std::filesystem;
using parentsdriver::RightDigit;
using parentsdriver::Shows;
using parentsdriver::Tap;

namespace {
std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& extension) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == extension) out.push_back(entry.path());
    return out;
}

// Waits (real time: the files come from a background thread) for the job's work to end;
// the button takes its result in the next frame.
void AwaitJob(app::KeepsakeButton::Kind kind) {
    for (int i = 0; i < 1200 && !app::KeepsakeJob(kind).Finished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

// Whether the button has started its keepsake (catching poses or its job running).
bool Busy(engine::Engine& e, const std::string& button, app::KeepsakeButton::Kind kind) {
    engine::Object* o = e.Find(button);
    auto* k = o ? o->GetComponent<app::KeepsakeButton>() : nullptr;
    return !k || k->Working() || app::KeepsakeJob(kind).Busy();
}

// The share of a frame's pixels in the shell's bucket red.
double RedShare(const animdecode::Animation& a, size_t frame) {
    size_t red = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const uint8_t* p = a.Pixel(frame, x, y);
            if (p[0] > 180 && p[1] < 90 && p[2] < 90) ++red;
        }
    return double(red) / double(a.width * a.height);
}
}  // namespace

TEST(KeepsakeSceneTest, GatedButtonsWriteTheLoopThePagesAndOpenTheGallery) {
    const fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "keepsake-scene";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path gallery = dir / "data" / "Gallery";
    {
        // The journey up to the animation scene, then time for the parent.
        std::ifstream journey(fs::path(SKETCHORY_TEST_SOURCE_DIR) / ".." / "docs" / "journey.txt");
        std::ofstream script(dir / "script.txt");
        for (std::string line; std::getline(journey, line);) {
            script << line << "\n";
            if (line.rfind("screenshot 3-animation.png", 0) == 0) break;
        }
        script << "wait 30s\n";
    }

    std::vector<std::string> opened;
    std::map<std::string, bool> seen;
    int expectedFrames = 0;
    size_t openedBeforeAnswer = 99;
    // Steps by frames since the animation scene came up (its camera has settled by 200).
    const std::vector<parentsdriver::Step> steps = {
        {200, [&](engine::Engine& e) { Tap(e, "KeepsakeButton"); }},
        {210,
         [&](engine::Engine& e) {
             seen["gate for the loop"] = Shows(e, "ParentalPanel");
             Tap(e, "Digit " + std::to_string(RightDigit() == 9 ? 8 : RightDigit() + 1));
         }},
        {300,
         [&](engine::Engine& e) {
             seen["nothing after a wrong answer"] = FilesIn(gallery, ".webp").empty() && FilesIn(gallery, ".gif").empty() &&
                                                    !Busy(e, "KeepsakeButton", app::KeepsakeButton::Kind::Loop);
             Tap(e, "KeepsakeButton");
         }},
        {310,
         [&](engine::Engine& e) {
             auto* animation = app::KeepsakeCharacter()->GetObject().GetComponent<skeleton::SkeletonAnimation>();
             const skeleton::Animation* playing = animation->Data()->FindAnimation(animation->AnimationName());
             if (!playing) playing = animation->Data()->animations.front().get();
             expectedFrames = int(std::lround(std::min(playing->duration, 10.0f) * 20.0f));
             Tap(e, "Digit " + std::to_string(RightDigit()));
         }},
        {360, [&](engine::Engine& e) { seen["progress shows"] = Shows(e, "KeepsakeButton Progress"); }},
        {365, [&](engine::Engine&) { AwaitJob(app::KeepsakeButton::Kind::Loop); }},
        {380, [&](engine::Engine& e) { seen["tick after the loop"] = Shows(e, "KeepsakeButton Done"); }},
        {400, [&](engine::Engine& e) { Tap(e, "SettingsButton"); }},
        {410, [&](engine::Engine& e) { Tap(e, "Digit " + std::to_string(RightDigit())); }},
        {480, [&](engine::Engine& e) { Tap(e, "PrintButton"); }},
        {490,
         [&](engine::Engine& e) {
             seen["gate for the pages"] = Shows(e, "ParentalPanel") && !Busy(e, "PrintButton", app::KeepsakeButton::Kind::Pages);
             Tap(e, "Digit " + std::to_string(RightDigit()));
         }},
        {560, [&](engine::Engine&) { AwaitJob(app::KeepsakeButton::Kind::Pages); }},
        {570, [&](engine::Engine& e) { Tap(e, "GalleryButton"); }},
        {580,
         [&](engine::Engine& e) {
             seen["gate for the gallery"] = Shows(e, "ParentalPanel");
             openedBeforeAnswer = opened.size();
             Tap(e, "Digit " + std::to_string(RightDigit()));
         }},
    };

    app::Options o;
    o.headless = true;
    o.seed = 3;
    o.dataDir = (dir / "data").string();
    o.scriptFile = (dir / "script.txt").string();
    o.openUrl = [&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    };
    int since = -1;
    size_t next = 0;
    o.afterFrame = [&](engine::Engine& e, int) {
        if (since < 0 && e.Scenes().ActiveScene() && e.Scenes().ActiveScene()->Name() == "CharacterAnimation") since = 0;
        if (since < 0) return;
        ++since;
        while (next < steps.size() && steps[next].frame == since) steps[next++].act(e);
        if (next == steps.size() && since > steps.back().frame + 80) e.Quit();
    };
    testing::internal::CaptureStdout();
    const int status = app::RunGame(o);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0);
    ASSERT_EQ(next, steps.size()) << "every step ran";

    EXPECT_TRUE(seen["gate for the loop"]);
    EXPECT_TRUE(seen["nothing after a wrong answer"]);
    EXPECT_TRUE(seen["progress shows"]);
    EXPECT_TRUE(seen["tick after the loop"]);
    EXPECT_TRUE(seen["gate for the pages"]);
    EXPECT_TRUE(seen["gate for the gallery"]);

    // The loop, both files decoded back: every frame, the size, the painted shell's red.
    ASSERT_EQ(FilesIn(gallery, ".webp").size(), 1u);
    ASSERT_EQ(FilesIn(gallery, ".gif").size(), 1u);
    ASSERT_GT(expectedFrames, 1);
    const auto webp = animdecode::DecodeWebp(*engine::Files::ReadAll(FilesIn(gallery, ".webp")[0]));
    const auto gif = animdecode::DecodeGif(*engine::Files::ReadAll(FilesIn(gallery, ".gif")[0]));
    for (const auto* a : {&webp, &gif}) {
        SCOPED_TRACE(a == &webp ? "webp" : "gif");
        ASSERT_TRUE(a->ok);
        EXPECT_EQ(a->width, app::kLoopSide);
        EXPECT_EQ(a->height, app::kLoopSide);
        ASSERT_EQ(int(a->frames.size()), expectedFrames);
        EXPECT_EQ(a->frameMs[0], 50);
        // The uncoloured shell is white: a tenth of the picture in red is the child's paint.
        EXPECT_GT(RedShare(*a, 0), 0.1);
        EXPECT_GT(RedShare(*a, a->frames.size() / 2), 0.1);
    }

    // The pages: two, A4 (the headless platform names no locale).
    const auto pdfs = FilesIn(gallery, ".pdf");
    ASSERT_EQ(pdfs.size(), 1u);
    const std::string info = Output("pdfinfo -l 2 '" + pdfs[0].string() + "' 2>&1");
    EXPECT_NE(info.find("Pages:           2"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    1 size:  841.89 x 595.276 pts (A4)"), std::string::npos) << info;
    EXPECT_NE(info.find("Page    2 size:  841.89 x 595.276 pts (A4)"), std::string::npos) << info;

    EXPECT_EQ(openedBeforeAnswer, 0u);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "file://" + fs::absolute(gallery).generic_string());
}
