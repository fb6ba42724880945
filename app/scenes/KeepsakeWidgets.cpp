/*
 * Builds the buttons that take the player's pictures out of the game, with their taps held behind
 * the parental gate. AttachKeepsake does the shared work: it hangs a progress track and a tick on
 * an existing button, hands both to a KeepsakeButton component and joins the gated tap. The
 * animation scene's button and the settings page's print button go through it and differ in kind,
 * place and look. The gallery button has no such component: after the gate it opens a folder
 * through the outside services' links.
 */
#include "app/scenes/KeepsakeWidgets.h"

#include "app/scenes/OverlayWidgets.h"
#include "app/scenes/SceneAssets.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/export/Gallery.h"
#include "game/services/OutsideServices.h"
#include "game/settings/ParentalControl.h"

namespace app {
using namespace overlay;

// Call it once the object has its Button component: the tap is joined on that component at the
// end. The track and the tick are made inactive, so the button looks plain until the component
// shows them.
KeepsakeButton* AttachKeepsake(engine::Engine& e, engine::Object* button, KeepsakeButton::Kind kind) {
    auto* keepsake = button->AddComponent<KeepsakeButton>();
    keepsake->kind = kind;
    engine::RectTransform* track = Box(e, button->name + " Progress", button, {0.5f, 0}, {0, 6}, {0, 14}, {0.5f, 0});
    // Anchored from 12% to 88% of the button's width with no extra width, the track follows the
    // button's size: about 350 units on the 460-unit print button, about 106 on the 140-unit
    // animation one.
    track->SetAnchors({0.12f, 0}, {0.88f, 0});
    track->SetSizeDelta({0, 14});
    auto* back = track->GetObject().AddComponent<engine::Image>();
    back->color = {0.15f, 0.15f, 0.25f, 0.7f};
    back->raycastTarget = false;
    engine::RectTransform* bar = Fill(e, button->name + " Progress Bar", &track->GetObject());
    bar->SetAnchors({0, 0}, {0, 1});
    auto* fill = bar->GetObject().AddComponent<engine::Image>();
    fill->color = {0.45f, 0.95f, 0.55f, 1};
    fill->raycastTarget = false;
    track->GetObject().SetActive(false);

    // The pivot at three quarters sits on the button's top right corner, so a quarter of the tick,
    // 14 of its 56 units, sticks out past both edges.
    engine::RectTransform* tick = Box(e, button->name + " Done", button, {1, 1}, {0, 0}, {56, 56}, {0.75f, 0.75f});
    auto* tickImage = tick->GetObject().AddComponent<engine::Image>();
    if (auto t = LoadPicture("UI/tick")) tickImage->sprite = engine::Sprite::FromTexture(t);
    tickImage->raycastTarget = false;
    tick->GetObject().SetActive(false);

    keepsake->track.Reset(&track->GetObject());
    keepsake->bar.Reset(bar);
    keepsake->tick.Reset(&tick->GetObject());
    engine::Ref<KeepsakeButton> ref = keepsake;
    // A tap during running work is dropped before the gate opens, so nobody solves the sum for
    // nothing. The reference is tested again inside the answer, since the button may be gone by
    // the time the gate is passed.
    button->GetComponent<engine::Button>()->onClick.Join([ref] {
        if (!ref || ref->Working()) return;
        Quillby::Sketchory::ParentalControl::Ask([ref] {
            if (ref) ref->Begin();
        });
    });
    return keepsake;
}

void AddAnimationKeepsakeButton(engine::Engine& e, engine::Object* area) {
    engine::RectTransform* r = Box(e, "KeepsakeButton", area, {1, 1}, {-110, -110}, {140, 140}, {0.5f, 0.5f});
    Picture(&r->GetObject(), "UI/Buttons/Keepsake", {0.7f, 0.55f, 1, 1})->preserveAspect = true;
    MakeButton(&r->GetObject());
    AttachKeepsake(e, &r->GetObject(), KeepsakeButton::Kind::Loop);
}

void AddKeepsakeSettingsButtons(engine::Engine& e, OverlayParts&, engine::Object* page) {
    const glm::vec2 size{460, 96};
    engine::Button* print =
        LabelledButton(e, page, "PrintButton", {0, 0}, {560, 262}, size, "UI/Tab Button/Tab-UnSelected", "settings.print", 32);
    AttachKeepsake(e, &print->GetObject(), KeepsakeButton::Kind::Pages);
#if defined(__ANDROID__)
    // Android has no file manager to point at: the files are shared from the game instead.
#else
    engine::Button* gallery = LabelledButton(e, page, "GalleryButton", {0, 0}, {60, 262}, size,
                                             "UI/Tab Button/Tab-UnSelected", "settings.gallery", 32);
    gallery->onClick.Join([&e] {
        Quillby::Sketchory::ParentalControl::Ask([&e] {
            const std::filesystem::path folder = Quillby::Sketchory::GalleryFolder(e.PersistentDataPath());
            std::string error;
            std::error_code ec;
            const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
            // The path is made absolute because the link below is a file URL. The error code keeps
            // std::filesystem::absolute from throwing, and an empty folder, a failed path or a
            // folder that can't be made ends in a warning with no link opened.
            if (folder.empty() || ec || !engine::Files::EnsureDirectory(absolute, &error)) {
                engine::Log::Warning("no gallery folder to open" + (error.empty() ? std::string() : " (" + error + ")"));
                return;
            }
            Quillby::Sketchory::OutsideServices::Links().Open(Quillby::Sketchory::FileUrl(absolute));
        });
    });
#endif
}

}  // namespace app
