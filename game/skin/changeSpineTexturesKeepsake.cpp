// The keepsake skins: the painted or the uncoloured character for a picture a grown-up
// takes away, built without touching what the character shows in the scene.
#include "game/skin/changeSpineTextures.h"

#include "skeleton/RegionTextures.h"

namespace Quillby::Sketchory {

std::shared_ptr<skeleton::Skin> changeSpineTextures::KeepsakeSkin(bool painted) {
    if (!FetchSkeleton()) return nullptr;
    auto templ = TemplateSkin();
    if (!templ) return nullptr;
    auto working = std::make_shared<skeleton::Skin>(painted ? "keepsakePainted" : "keepsakeUncoloured");
    if (auto art = FirstArtSkin()) working->AddSkin(*art);
    const int every = int(slotBodyParts.size());
    for (int i = 0; i < every; ++i) {
        const SlotBodyPart& part = slotBodyParts[size_t(i)];
        if (part.key.empty() || part.slot.empty()) continue;
        SlotBodyPart picture = part;
        bool fromDrawing = false;
        picture.sprite = PictureFor(i, every, painted, fromDrawing);
        if (!picture.sprite)  // no uncoloured picture cut: the character's own art
            if (int s = skeleton->FindSlotIndex(part.slot); s >= 0)
                if (auto a = templ->GetAttachment(s, part.key); a && a->region) picture.sprite = skeleton::ToPicture(*a->region, 100.0f);
        if (!picture.sprite) continue;
        PlaceAs(picture, part.slot, part.key, *working, *templ);
        PlaceDuplicates(i, picture, *working, *templ);
    }
    return working;
}

}  // namespace Quillby::Sketchory
