// The rig component, extras and numerals: extras hidden while the character is painted and
// put back from its art, and the numeral attachments blanked on copies of a numeral.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/skin/changeSpineTextures.h"
#include "skeleton/RegionTextures.h"

namespace Quillby::Sketchory {

namespace {
// A blank picture the size of an attachment's region, or none when it has no region image.
std::shared_ptr<engine::Sprite> BlankLike(const skeleton::Attachment* a) {
    if (!a || !a->region) return nullptr;
    auto t = skeleton::ToTexture(*a->region);
    return t ? WholePicture(BlankTexture(t->Width(), t->Height())) : nullptr;
}
}  // namespace

void changeSpineTextures::removeExtras() {
    if (!FetchSkeleton()) return;
    if (!customSkin) customSkin = TemplateSkin();
    auto templ = customSkin;
    if (!templ) return;
    for (SlotBodyPart& e : extraSlotBodyParts) {
        const int s = skeleton->FindSlotIndex(e.slot);
        auto a = s >= 0 ? templ->GetAttachment(s, e.key) : nullptr;
        if (auto blank = BlankLike(a.get())) e.sprite = blank;
        if (!e.sprite) e.sprite = WholePicture(BlankTexture(10, 10));
        if (!e.key.empty() && !e.slot.empty()) {
            Place(e, *customSkin, *templ);
            ShowWorkingSkin();
        }
    }
}

void changeSpineTextures::addExtras() {
    if (!FetchSkeleton()) return;
    if (!customSkin) customSkin = TemplateSkin();
    auto art = FirstArtSkin();
    if (!customSkin || !art) return;
    for (SlotBodyPart& e : extraSlotBodyParts) {
        const int s = skeleton->FindSlotIndex(e.slot);
        auto a = s >= 0 ? art->GetAttachment(s, e.key) : nullptr;
        if (a && a->region && a->region->page && a->region->page->texture) {
            // Cut from the page as stored, at the page's real size when it was scaled.
            if (auto t = skeleton::ToTexture(*a->region)) {
                const engine::Texture& page = *a->region->page->texture;
                t->name = e.key;
                t->filterMode = page.filterMode;
                t->anisoLevel = page.anisoLevel;
                t->wrapModeU = page.wrapModeU;
                t->wrapModeV = page.wrapModeV;
                t->wrapModeW = page.wrapModeW;
                e.sprite = WholePicture(t);
            }
        }
        if (e.sprite && !e.key.empty() && !e.slot.empty()) {
            PlaceAs(e, e.slot, e.key, *customSkin, *art);
            ShowWorkingSkin();
        }
    }
}

void changeSpineTextures::BlankNumber(SlotBodyPart& number) {
    if (!FetchSkeleton()) return;
    std::shared_ptr<skeleton::Skin> current = skeleton->GetSkin();
    const int s = skeleton->FindSlotIndex(number.slot);
    if (!current || s < 0) return;
    auto a = current->GetAttachment(s, number.key);
    if (!a) {
        engine::Log::Warning("numeral \"" + number.slot + "/" + number.key + "\" is not in the current skin");
        return;
    }
    if (auto blank = BlankLike(a.get())) number.sprite = blank;
    if (!number.sprite) return;
    if (auto copy = skeleton::RemapAttachment(*a, *number.sprite, sourceMaterial, PictureRemapSettings()))
        current->SetAttachment(s, number.key, copy);
    ShowSkin(current, false);
}

void changeSpineTextures::removeNumber1() { BlankNumber(numberSprite1); }
void changeSpineTextures::removeNumber2() { BlankNumber(numberSprite2); }

}  // namespace Quillby::Sketchory
