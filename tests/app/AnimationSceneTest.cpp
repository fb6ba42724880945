// The animation scene for numeral characters reached as a child reaches them: the Numbers
// page, the tile of a character painted before, the chooser's watch button. The numeral
// shows once per unit (the character and its copies) and only the copies lose their
// numeral attachments: one for a numeral with one numeral slot, both for one with two.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/cli/CommandLine.h"
#include "app/cli/Game.h"
#include "engine/core/Engine.h"
#include "game/animation/CharacterAnimator.h"
#include "game/skin/changeSpineTextures.h"
#include "skeleton/Attachment.h"
#include "skeleton/RegionTextures.h"
#include "skeleton/Skeleton.h"
#include "skeleton/Skin.h"

namespace fs = std::filesystem;
using Quillby::Sketchory::CharacterAnimator;
using Quillby::Sketchory::changeSpineTextures;

namespace {
struct Seen {
    size_t copies = 0;
    bool originalKeepsNumerals = false;
    bool everyCopyBlanked = false;
};

std::shared_ptr<skeleton::Attachment> Numeral(skeleton::SkeletonAnimation& a, const Quillby::Sketchory::SlotBodyPart& part) {
    skeleton::Skeleton* s = a.GetSkeleton();
    if (!s || !s->GetSkin() || part.slot.empty()) return nullptr;
    return s->GetSkin()->GetAttachment(s->FindSlotIndex(part.slot), part.key);
}

// Whether the attachment's picture has any visible pixel (a blanked numeral has none).
bool Drawn(const std::shared_ptr<skeleton::Attachment>& a) {
    if (!a || !a->region) return false;
    auto picture = skeleton::ToTexture(*a->region);
    if (!picture) return false;
    for (const engine::Color32& c : picture->GetPixels32())
        if (c.a > 0) return true;
    return false;
}

Seen Watch(const std::string& name, const std::string& lastPart) {
    const fs::path dir = fs::path(SKETCHORY_BINARY_DIR) / "test-data" / ("numerals-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir / "data" / name);
    // A record of the last body part marks the character as painted before (an unreadable
    // one shows its uncoloured pictures): its tile opens the chooser.
    std::ofstream(dir / "data" / name / (lastPart + ".dat")) << "";
    std::ofstream script(dir / "script.txt");
    script << "wait 2.5s\npress PrivacyAccept\nwait 10\n";
    for (int page = 0; page < 11; ++page) script << "press NextPageButton\nwait 18\n";
    script << "wait 0.5s\npress Tile_" << name << "\nwait 30\npress WatchButton\nwait 1.2s\n";
    script.close();
    app::Options o;
    o.headless = true;
    o.dataDir = (dir / "data").string();
    o.scriptFile = (dir / "script.txt").string();
    Seen seen;
    o.afterFrame = [&](engine::Engine& e, int) {
        auto* animator = e.FindObjectOfType<CharacterAnimator>();
        if (!animator || !animator->skeletonAnimation || !animator->changeSpineTexture) return;
        changeSpineTextures& rig = *animator->changeSpineTexture;
        const bool two = !rig.numberSprite2.slot.empty();
        auto original1 = Numeral(*animator->skeletonAnimation, rig.numberSprite1);
        auto original2 = two ? Numeral(*animator->skeletonAnimation, rig.numberSprite2) : nullptr;
        seen.copies = 0;
        seen.everyCopyBlanked = true;
        for (auto& copy : animator->objAnimation) {
            if (!copy) continue;
            ++seen.copies;
            seen.everyCopyBlanked = seen.everyCopyBlanked && Numeral(*copy, rig.numberSprite1) != original1 &&
                                    (!two || Numeral(*copy, rig.numberSprite2) != original2);
        }
        // The original still shows the numeral it was dressed with; no copy's blank reached it.
        seen.originalKeepsNumerals = Drawn(original1) && (!two || Drawn(original2));
        for (auto& copy : animator->objAnimation)
            if (copy && Drawn(Numeral(*copy, rig.numberSprite1))) seen.everyCopyBlanked = false;
        e.Quit();  // the scene is set up: nothing more to look at
    };
    testing::internal::CaptureStdout();
    EXPECT_EQ(app::RunGame(o), 0);
    testing::internal::GetCapturedStdout();
    return seen;
}
}  // namespace

TEST(AnimationSceneTest, NumeralCopiesLoseTheirNumeralsAndTheOriginalKeepsIt) {
    struct Case {
        const char* name;
        size_t copies;
    } cases[] = {{"Number3", 2}, {"Number8", 7}};  // one numeral slot; two numeral slots
    for (const Case& c : cases) {
        const Seen seen = Watch(c.name, "feet");
        EXPECT_EQ(seen.copies, c.copies) << c.name;
        EXPECT_TRUE(seen.everyCopyBlanked) << c.name;
        EXPECT_TRUE(seen.originalKeepsNumerals) << c.name;
    }
}
