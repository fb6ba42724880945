// Input as data: keys (with the Ctrl prefixes of shortcuts) and controller buttons pressed,
// held and released across frames; what an unplugged controller leaves behind.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Input.h"

using engine::Input;

// Each row plays its events frame by frame into a fresh Input. Events are gathered first and
// BeginFrame turns them into the down, held and up answers of that frame, so the events of a frame
// have to come before its BeginFrame.
TEST(InputTest, KeysAndButtonsArePressedHeldAndReleasedAcrossFrames) {
    struct Row {
        const char* what;
        std::vector<std::function<void(Input&)>> frames;  // events before each frame
        std::vector<const char*> expected;                // per frame: "d" down, "h" held, "u" up, "-" none
        std::function<bool(const Input&, char)> state;
    };
    // Builds a state query for one key; the name is captured by value, so the returned function
    // can outlive this call. A letter other than d or h asks for up.
    auto key = [](const char* name) {
        return [=](const Input& in, char s) { return s == 'd' ? in.KeyDown(name) : s == 'h' ? in.KeyHeld(name) : in.KeyUp(name); };
    };
    auto button = [](const char* name) {
        return [=](const Input& in, char s) {
            return s == 'd' ? in.ButtonDown(name) : s == 'h' ? in.ButtonHeld(name) : in.ButtonUp(name);
        };
    };
    auto none = [](Input&) {};
    const Row rows[] = {
        {"a held key",
         {[](Input& in) { in.KeyPressed("space"); }, none, [](Input& in) { in.KeyReleased("space"); }, none},
         {"dh", "h", "u", "-"},
         key("space")},
        {"a tap within one frame",
         {[](Input& in) { in.KeyPressed("return"), in.KeyReleased("return"); }, none},
         {"du", "-"},
         key("return")},
        {"a shortcut is held under its bare name, released whatever the modifiers by then",
         {[](Input& in) { in.KeyPressed("ctrl+shift+z"); }, [](Input& in) { in.KeyReleased("z"); }},
         {"h", "u"},
         key("z")},
        {"a release never pressed is no event",
         {[](Input& in) { in.ButtonReleased("a"); }},
         {"-"},
         button("a")},
        {"a button pressed twice stays one button",
         {[](Input& in) { in.ButtonPressed("a"), in.ButtonPressed("a"); }, [](Input& in) { in.ButtonReleased("a"); }},
         {"dh", "u"},
         button("a")},
        {"the last controller unplugged lets go of what it held",
         {[](Input& in) { in.ControllersConnected(1), in.ButtonPressed("dpup"); }, [](Input& in) { in.ControllersConnected(0); },
          none},
         {"dh", "u", "-"},
         button("dpup")},
    };
    for (const Row& r : rows) {
        Input in;
        ASSERT_EQ(r.frames.size(), r.expected.size());
        for (size_t f = 0; f < r.frames.size(); ++f) {
            r.frames[f](in);
            in.BeginFrame();
            const std::string want = r.expected[f];
            // All three states are checked, so the string also says what must not hold: "h" means
            // held but neither newly down nor up, and "du" a tap that does not count as held.
            for (char s : std::string("dhu"))
                EXPECT_EQ(r.state(in, s), want.find(s) != std::string::npos) << r.what << ", frame " << f + 1 << ", " << s;
        }
    }
    EXPECT_TRUE(Input().KeysDown().empty());
}

TEST(InputTest, ShortcutsKeepTheirFullNameForThePressAndAxesAreKeptInRange) {
    Input in;
    in.KeyPressed("ctrl+z");
    // 1.7 is cut to 1, while -0.25 passes unchanged.
    in.AxisMoved("leftx", 1.7f);
    in.AxisMoved("lefty", -0.25f);
    in.ControllersConnected(1);
    in.BeginFrame();
    // The press is filed under the whole shortcut name; holding, as the table above shows, goes by
    // the bare one.
    EXPECT_TRUE(in.KeyDown("ctrl+z"));
    EXPECT_FALSE(in.KeyDown("z")) << "Ctrl+Z is not a plain z (the brush keys stay apart from shortcuts)";
    EXPECT_EQ(in.LeftStick(), glm::vec2(1.0f, -0.25f));
    // An axis that has not moved reads as centred.
    EXPECT_EQ(in.Axis("righttrigger"), 0.0f);
    // No AxisMoved event brings the stick back: dropping to zero controllers has to do it.
    in.ControllersConnected(0);
    in.BeginFrame();
    EXPECT_EQ(in.LeftStick(), glm::vec2(0.0f)) << "centred with the controller gone";
    EXPECT_EQ(Input::BareKeyName("ctrl+shift+z"), "z");
    EXPECT_EQ(Input::BareKeyName("shift+"), "shift+") << "nothing after the prefix: a name of its own";
}
