// Headless runs: the script format and the frames its commands land in.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/backends/headless/HeadlessPlatform.h"
#include "engine/core/Engine.h"

using namespace engine;

// Checks how script text becomes commands and how those commands reach Input. InputScript::Parse()
// turns text into a list of commands, or returns nothing and fills in an error naming file and
// line. A HeadlessPlatform then owns the script: each PumpEvents() feeds one frame's worth of it
// into the engine's Input, and the Engine::Tick() after it runs the frame that sees this input.
// The platform tests record the input after each tick and compare it with a hand-counted sequence,
// so the order of pump, tick and read matters.
TEST(InputScriptTest, ParsesEveryCommand) {
    std::string error;
    auto s = InputScript::Parse("# a stroke\n"
                                "down 600 300\n"
                                "move 640.5 320   # trailing comment\n"
                                "up 680 340\n"
                                "\n"
                                "press Next Button\n"
                                "key p\n"
                                "wait 30\n"
                                "wait 1.5s\n"
                                "screenshot after.png\n"
                                "quit\n",
                                "demo.txt", &error);
    ASSERT_TRUE(s) << error;
    using K = ScriptCommand::Kind;
    // The comment line and the blank line yield no command, which leaves 9 from 11 lines.
    ASSERT_EQ(s->commands.size(), 9u);
    EXPECT_EQ(s->commands[1].kind, K::Move);
    EXPECT_EQ(s->commands[1].position, glm::vec2(640.5f, 320));
    // The name is the rest of the line, so it may contain spaces.
    EXPECT_EQ(s->commands[3].text, "Next Button");
    // The suffix decides: "30" counts frames, "1.5s" is a time and may have a fraction.
    EXPECT_EQ(s->commands[5].kind, K::WaitFrames);
    EXPECT_EQ(s->commands[6].kind, K::WaitSeconds);
    EXPECT_DOUBLE_EQ(s->commands[6].amount, 1.5);
    EXPECT_EQ(s->commands[7].line, 10);
}

TEST(InputScriptTest, RejectsBadLinesNamingFileAndLine) {
    struct Row {
        const char* text;
        const char* expected;
    };
    // Each expected text is only a part of the message, so some rows leave out file and line.
    // Words that number parsers often accept, nan and inf, are refused; 1e39 is a valid double but
    // beyond the float range of a position, about 3.4e38, and so gets an error of its own.
    const Row rows[] = {
        {"down 1\n", "demo.txt:1: down needs two numbers"},
        {"wait 1\nmove a b\n", "demo.txt:2: move needs two numbers"},
        {"wait 2.5\n", "frame count must be whole"},
        {"wait -1s\n", "not a non-negative number"},
        {"jump 1 2\n", "unknown command \"jump\""},
        {"press\n", "press needs a name"},
        {"screenshot ../../etc/x.png\n", "plain file name"},
        {"down nan 3\n", "down needs two numbers"},
        {"move inf 3\n", "move needs two numbers"},
        {"up 1e39 3\n", "position out of range"},
        {"wait 1e42\n", "wait amount too large"},
        {"wait 1e300s\n", "wait amount too large"},
        {"button\n", "button needs a name"},
        {"button z\n", "unknown controller button \"z\""},
        {"button a sideways\n", "button needs a name and maybe down or up"},
        {"button a down now\n", "button needs a name"},
        {"stick 0.5\n", "stick needs two numbers from -1 to 1"},
        {"stick 1.5 0\n", "stick needs two numbers from -1 to 1"},
        {"stick 0 nan\n", "stick needs two numbers"},
        {"keydown\n", "keydown needs a name"},
        {"keyup\n", "keyup needs a name"},
    };
    for (const Row& r : rows) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(r.text, "demo.txt", &error)) << r.text;
        EXPECT_NE(error.find(r.expected), std::string::npos) << error;
    }
}

TEST(HeadlessPlatformTest, ScriptDrivesThePointerFrameByFrame) {
    std::string error;
    auto script = InputScript::Parse("down 10 20\nmove 30 40\nwait 2\nup 30 40\npress Play\nscreenshot a.png\n", "s", &error);
    ASSERT_TRUE(script) << error;
    std::string shotDir = std::string(SKETCHORY_BINARY_DIR) + "/test-data/headless-shots";
    std::filesystem::remove_all(shotDir);
    // In order: screen size, seconds per frame, script and the folder for screenshots, which was
    // removed above so that an old a.png cannot satisfy the check at the end.
    HeadlessPlatform platform({{320, 200}, 1.0 / 60.0, std::move(script), shotDir});
    // Turns the name in a press command into a screen position: "press Play" becomes a pointer
    // press at (100, 100), and nullopt stands for a name that is not there.
    platform.locate = [](const std::string& name) -> std::optional<glm::vec2> {
        if (name == "Play") return glm::vec2(100, 100);
        return std::nullopt;
    };
    std::vector<std::string> shots;
    platform.screenshotTaken = [&](const std::string& name, const SoftwareRasterizer& image) {
        shots.push_back(name);
        EXPECT_EQ(image.Pixels()[0], 40) << "the frame's clear colour";
    };

    Engine engine;
    // Presenting from the Render phase puts the drawing inside Tick(), after PumpEvents() has
    // taken the frame's command, so the screenshot shows the frame it was asked for in.
    engine.AddSystem(FramePhase::Render, [&] {
        DrawList frame;
        frame.clearR = 40;
        platform.Present(frame);
    });
    std::vector<std::string> seen;
    Input& in = engine.GetInput();
    // The limit of 10 leaves room above the 8 frames expected and ends the loop if the script
    // never finishes.
    for (int frame = 0; frame < 10 && !platform.ScriptFinished(); ++frame) {
        platform.PumpEvents(in);
        engine.Tick(platform.FrameDelta());
        seen.push_back(std::string(in.PointerDown() ? "D" : "") + (in.PointerHeld() ? "H" : "") + (in.PointerUp() ? "U" : "") +
                       "@" + std::to_string(int(in.PointerPosition().x)));
    }
    // One entry per frame: down, move, two frames of wait with the pointer still held, up, then
    // press spread over two frames (down, then up), and last the screenshot with the pointer at
    // rest.
    std::vector<std::string> expected{"DH@10", "H@30", "H@30", "H@30", "U@30", "DH@100", "U@100", "@100"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(shots, std::vector<std::string>{"a.png"});
    EXPECT_TRUE(std::filesystem::is_regular_file(shotDir + "/a.png"));
    EXPECT_NEAR(engine.Time().time, seen.size() / 60.0, 1e-9);
}

TEST(HeadlessPlatformTest, HeldKeysButtonsAndTheStickLandFrameByFrame) {
    std::string error;
    auto script = InputScript::Parse("keydown space\n"   // 1
                                     "wait 2\n"          // 2, 3
                                     "keyup space\n"     // 4
                                     "key ctrl+z\n"      // 5: down and up within the frame
                                     "button a down\n"   // 6
                                     "button a up\n"     // 7
                                     "button dpleft\n"   // 8
                                     "stick 0.5 -1\n"    // 9
                                     "wait 1\n"          // 10: the stick stays pushed
                                     "stick 0 0\n",      // 11
                                     "held.txt", &error);
    ASSERT_TRUE(script) << error;
    HeadlessPlatform::Options o;
    o.screenSize = {320, 240};
    o.script = std::move(*script);
    HeadlessPlatform platform(std::move(o));
    Engine engine;
    // The order of the fields must match the braced list in the loop below; nearly all are bool,
    // so a swap would compile unnoticed.
    struct Seen {
        bool spaceHeld, spaceUp, undoDown, zHeld, zUp, aDown, aHeld, aUp, leftDown, leftUp;
        glm::vec2 stick;
    };
    std::vector<Seen> frames;
    // One pass for each frame numbered in the script; frames[i] therefore holds frame i + 1.
    for (int i = 0; i < 11; ++i) {
        platform.PumpEvents(engine.GetInput());
        engine.Tick(1.0 / 60.0);
        const Input& in = engine.GetInput();
        frames.push_back({in.KeyHeld("space"), in.KeyUp("space"), in.KeyDown("ctrl+z"), in.KeyHeld("z"), in.KeyUp("z"),
                          in.ButtonDown("a"), in.ButtonHeld("a"), in.ButtonUp("a"), in.ButtonDown("dpleft"),
                          in.ButtonUp("dpleft"), in.LeftStick()});
    }
    for (int f : {0, 1, 2}) EXPECT_TRUE(frames[f].spaceHeld) << "frame " << f + 1;
    EXPECT_FALSE(frames[3].spaceHeld);
    EXPECT_TRUE(frames[3].spaceUp);
    EXPECT_TRUE(frames[4].undoDown) << "the shortcut by its full name";
    // The press was asked for as "ctrl+z" but the release is looked up as "z", so the modifier is
    // not part of the name on the way up.
    EXPECT_TRUE(frames[4].zUp) << "released under its bare name";
    EXPECT_FALSE(frames[4].zHeld) << "a tap is over within its frame";
    EXPECT_TRUE(frames[5].aDown && frames[5].aHeld);
    EXPECT_TRUE(frames[6].aUp && !frames[6].aHeld);
    // Without "down" or "up" the command is a tap, and both edges show in the same frame.
    EXPECT_TRUE(frames[7].leftDown && frames[7].leftUp);
    EXPECT_EQ(frames[8].stick, glm::vec2(0.5f, -1.0f));
    // The stick keeps its last value through a wait; only the "stick 0 0" of frame 11 brings it
    // back to the centre.
    EXPECT_EQ(frames[9].stick, glm::vec2(0.5f, -1.0f));
    EXPECT_EQ(frames[10].stick, glm::vec2(0.0f));
}
