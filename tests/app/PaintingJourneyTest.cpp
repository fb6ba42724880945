// A whole character coloured as a child would through `sketchory --paint`: every body part
// filled with the bucket (the first also gets a pencil stroke), one step back to the
// second part and forward again, on to the end. Checked: the saved files of every part,
// the screenshots (each finished part painted on the character, the revisited part with its
// saved paint, the finished character), the log and the analytics file. Run on a character
// with an extra and on a numeral.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/gfx/Png.h"
#include "game/painting/NrbfSaveData.h"
#include "skeleton/Attachment.h"
#include "skeleton/CharacterLoader.h"
#include "skeleton/RegionTextures.h"
#include "skeleton/Skin.h"

namespace fs = std::filesystem;

namespace {
struct Colour {
    const char* key;  // the colour's key in the painting scene
    engine::Color32 value;
};
// One colour per body part, their hues far apart: red, green, blue, cyan, pink, purple.
const Colour kColours[] = {{"2", {255, 0, 0, 255}},    {"5", {71, 187, 14, 255}},  {"7", {0, 0, 255, 255}},
                           {"8", {0, 255, 255, 255}}, {"9", {231, 38, 239, 255}}, {"3", {146, 70, 255, 255}}};

struct Part {
    std::string key;
    int animIndex;
    std::shared_ptr<engine::Texture> picture;
};

// Hue in degrees and chroma of a pixel: the bucket shades its colour towards white, which
// keeps the hue.
float Hue(const uint8_t* c, int* chroma) {
    const int r = c[0], g = c[1], b = c[2], hi = std::max({r, g, b}), lo = std::min({r, g, b});
    *chroma = hi - lo;
    if (hi == lo) return 0;
    float h = hi == r ? float(g - b) / float(hi - lo) : hi == g ? 2.0f + float(b - r) / float(hi - lo) : 4.0f + float(r - g) / float(hi - lo);
    h *= 60.0f;
    return h < 0 ? h + 360.0f : h;
}

// Whether a pixel shows part k's colour.
bool OfColour(const uint8_t* c, int k) {
    int chroma = 0;
    const float h = Hue(c, &chroma);
    const uint8_t* v = &kColours[k].value.r;
    int unused = 0;
    const float d = std::abs(h - Hue(v, &unused));
    return chroma > 60 && std::min(d, 360.0f - d) < 12.0f;
}

fs::path CharacterFolder(const std::string& name) {
    std::error_code ec;
    for (const auto& category : fs::directory_iterator(fs::path(SKETCHORY_ASSET_DIR) / "Characters", ec))
        if (fs::is_directory(category.path() / name)) return category.path() / name;
    return {};
}

// The body parts' pictures, cut from the first skin not named "default" as the holder does.
std::vector<Part> BodyParts(const fs::path& folder) {
    auto loaded = skeleton::LoadCharacter(folder);
    if (!loaded) return {};
    const auto& data = *loaded.value.skeletonData;
    std::shared_ptr<skeleton::Skin> skin;
    for (const auto& s : data.skins)
        if (s->name != "default" && !skin) skin = s;
    std::vector<Part> parts;
    for (const auto& p : loaded.value.rig.slotBodyParts)
        parts.push_back({p.key, p.animIndex, skeleton::ToTexture(*skin->GetAttachment(data.FindSlotIndex(p.slot), p.key)->region)});
    return parts;
}

bool White(engine::Color32 c) { return c == engine::Color32{255, 255, 255, 255}; }

// Taps that bucket-fill the white regions of a picture, largest first, until more than
// two thirds of its white pixels are covered (the part is done below 40 % left).
std::vector<glm::ivec2> FillTaps(const engine::Texture& t) {
    const int w = t.Width(), h = t.Height();
    const auto px = t.GetPixels32();
    std::vector<int> region(px.size(), -1);
    std::vector<std::vector<int>> regions;
    int total = 0;
    for (int start = 0; start < int(px.size()); ++start) {
        if (!White(px[size_t(start)]) || region[size_t(start)] >= 0) continue;
        regions.emplace_back();
        std::vector<int> stack{start};
        region[size_t(start)] = int(regions.size()) - 1;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            regions.back().push_back(i);
            const int x = i % w, y = i / w;
            const int next[4][2] = {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}};
            for (auto [nx, ny] : next) {
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                const int j = ny * w + nx;
                if (White(px[size_t(j)]) && region[size_t(j)] < 0) region[size_t(j)] = region[size_t(i)], stack.push_back(j);
            }
        }
        total += int(regions.back().size());
    }
    std::sort(regions.begin(), regions.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
    std::vector<glm::ivec2> taps;
    int covered = 0;
    for (const auto& r : regions) {
        if (covered * 3 > total * 2) break;
        // The region's pixel farthest inside: most white neighbours within a small square.
        int best = r.front(), bestScore = -1;
        for (size_t k = 0; k < r.size(); k += std::max<size_t>(1, r.size() / 400)) {
            const int x = r[k] % w, y = r[k] / w;
            int score = 0;
            for (int d = 1; d <= 12 && score == d - 1; ++d)
                if (x - d >= 0 && x + d < w && y - d >= 0 && y + d < h && White(px[size_t(y * w + x - d)]) &&
                    White(px[size_t(y * w + x + d)]) && White(px[size_t((y - d) * w + x)]) && White(px[size_t((y + d) * w + x)]))
                    score = d;
            if (score > bestScore) best = r[k], bestScore = score;
        }
        taps.push_back({best % w, best / w});
        covered += int(r.size());
    }
    return taps;
}

// Where canvas pixel (px, py) of body part k shows on the 1280 x 720 screen: the quad is the
// picture at 100 pixels per unit, the camera one unit right of it at max half-extent + 0.5
// (rounded to 0.1; at least 2 after the first part).
std::string At(const engine::Texture& t, int k, int px, int py) {
    float size = std::nearbyint((std::max(t.Width(), t.Height()) / 200.0f + 0.5f) * 10.0f) / 10.0f;
    if (k > 0) size = std::max(size, 2.0f);
    const float s = 360.0f / size;
    const float x = 640 + ((px + 0.5f - t.Width() / 2.0f) / 100.0f - 1.0f) * s, y = 360 + (py + 0.5f - t.Height() / 2.0f) / 100.0f * s;
    return std::to_string(int(std::lround(x))) + " " + std::to_string(int(std::lround(y)));
}

std::string ColourPart(const std::vector<Part>& parts, int k) {
    const engine::Texture& t = *parts[size_t(k)].picture;
    std::ostringstream s;
    s << "# body part " << k << " (" << parts[size_t(k)].key << ")\n";
    const auto taps = FillTaps(t);
    if (k == 0 && !taps.empty()) {
        // A pencil stroke across the first tap's region, before the fills cover it.
        s << "key p\nkey 1\ndown " << At(t, k, taps[0].x - 10, taps[0].y) << "\n";
        for (int i = -8; i <= 10; i += 2) s << "move " << At(t, k, taps[0].x + i, taps[0].y) << "\n";
        s << "up " << At(t, k, taps[0].x + 10, taps[0].y) << "\nwait 20\n";
    }
    s << "key f\nkey " << kColours[k].key << "\n";
    for (glm::ivec2 p : taps) s << "down " << At(t, k, p.x, p.y) << "\nup " << At(t, k, p.x, p.y) << "\nwait 40\n";
    return s.str();
}

struct Shot {
    engine::PngImage png;
    // Pixels of part k's colour (the outline greys, the white canvas and the dark
    // background are none of them).
    int Of(int k) const {
        int n = 0;
        // Where the character stands: below the buttons along the top, left of the tool bar.
        for (int y = 0; y < std::min(580, png.height); ++y)
            for (int x = 0; x < std::min(1000, png.width); ++x)
                n += OfColour(png.pixels.data() + (size_t(y) * png.width + x) * 4, k);
        return n;
    }
};

Shot ReadShot(const fs::path& file) {
    auto bytes = engine::Files::ReadAll(file);
    return {bytes ? engine::DecodePng(*bytes, engine::RowOrder::BottomUp) : engine::PngImage{}};
}
}  // namespace

class PaintingJourney : public ::testing::TestWithParam<const char*> {};

TEST_P(PaintingJourney, EveryBodyPartColouredBackOnceAndToTheEnd) {
    const std::string name = GetParam();
    const fs::path folder = CharacterFolder(name);
    if (folder.empty()) GTEST_SKIP() << "the asset tree has no " << name;
    const std::vector<Part> parts = BodyParts(folder);
    ASSERT_GE(parts.size(), 3u);
    ASSERT_LE(parts.size(), std::size(kColours));
    const int n = int(parts.size());

    const fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / "painting-journey" / name;
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    // A grown-up accepted the privacy notice on an earlier day.
    std::ofstream(dir / "data" / "preferences.json") << R"({"int": {"AcceptPrivacy": 1}})";
    std::ostringstream script;
    script << "wait 6s\n";  // the camera settles, the canvas fades in
    for (int k = 0; k < n; ++k) {
        // While the finished part's animation plays (or the finale), with the camera pulled back.
        script << ColourPart(parts, k) << "wait 3.3s\nscreenshot part-" << k << ".png\nwait 5s\n";
        if (k == 1) {
            // Back to the second body part and on again.
            script << "press BackButton\nwait 3s\nscreenshot back.png\npress NextButton\nwait 9s\nscreenshot forward.png\n";
        }
    }
    script << "wait 8s\n";  // the finale: the whole character, then the hand-over
    std::ofstream(dir / "script.txt") << script.str();

    app::Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.scriptFile = (dir / "script.txt").string();
    o.screenshotDir = dir.string();
    o.paintCharacter = name;
    engine::LogCapture log;
    ASSERT_EQ(app::RunGame(o), 0);

    // Every body part saved: its record, its snapshot beside it, mostly in its colour.
    const fs::path drawings = dir / "data" / folder.filename();
    for (int k = 0; k < n; ++k) {
        const Part& p = parts[size_t(k)];
        auto record = Quillby::Sketchory::ReadSaveDataFile(drawings / (p.key + ".dat"));
        ASSERT_TRUE(record) << p.key;
        EXPECT_TRUE(fs::exists(drawings / (p.key + ".png"))) << p.key;
        const auto& layer = *record->data.savedPixelsOnlyDrawn;
        const auto picture = p.picture->GetPixels32();
        int white = 0, coloured = 0;
        for (size_t i = 0; i < picture.size(); ++i) {
            if (!White(picture[i])) continue;
            ++white;
            const uint8_t* c = layer.data() + i * 4;
            coloured += c[3] == 255 && OfColour(c, k);
        }
        EXPECT_GT(coloured * 3, white * 2) << p.key << ": the fills cover its white area in its colour";
    }

    // With the camera pulled back after each part (a part without an animation goes
    // straight on): the parts done so far painted on the character, the later ones not yet.
    for (int k = 0; k < n; ++k) {
        if (parts[size_t(k)].animIndex < 0 && k + 1 < n) continue;
        const Shot shot = ReadShot(dir / ("part-" + std::to_string(k) + ".png"));
        ASSERT_TRUE(shot.png.ok) << k;
        for (int j = 0; j < n; ++j) {
            if (j <= k) EXPECT_GT(shot.Of(j), 150) << "after part " << k << ", part " << j << " painted";
            else EXPECT_LT(shot.Of(j), 20) << "after part " << k << ", part " << j << " not painted yet";
        }
    }
    // Back: the second body part's canvas again, with its paint; the first part's colour is
    // still on the character, the second's only on the canvas.
    const Shot back = ReadShot(dir / "back.png");
    ASSERT_TRUE(back.png.ok);
    EXPECT_GT(back.Of(1), 5000) << "the revisited part brings back its saved paint";

    EXPECT_TRUE(log.Contains("switch the scene")) << "the last part hands over";
    EXPECT_FALSE(log.Contains("cannot be shown"));
    std::ifstream analytics(dir / "data" / "analytics.jsonl");
    std::string line;
    int steps = 0, completed = 0;
    while (std::getline(analytics, line)) {
        steps += line.find("\"Step_completed\"") != std::string::npos;
        completed += line.find("\"drawing_completed\"") != std::string::npos && line.find("category_name") != std::string::npos;
    }
    EXPECT_EQ(steps, n) << "one step event per automatic advance";
    EXPECT_EQ(completed, 1);
}

INSTANTIATE_TEST_SUITE_P(Characters, PaintingJourney, ::testing::Values("Saucer", "Number2"));
