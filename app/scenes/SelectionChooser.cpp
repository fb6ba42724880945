// The draw-or-animate chooser of the selection screen: the chosen character's picture
// between a paint button and a watch button, a close button, over a shade that keeps taps
// off the tiles beneath.
#include <map>

#include "app/scenes/SceneAssets.h"
#include "app/scenes/SelectionScene.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/skin/changeSpineTextures.h"

namespace app {
namespace {
using Quillby::Sketchory::ServiceManager;

// Shows the chosen character's tile picture when the chooser opens.
class ChooserPreview : public engine::ComponentOf<ChooserPreview> {
public:
    std::map<std::string, std::shared_ptr<engine::Sprite>> pictures;  // by drawing folder
    engine::Ref<engine::Image> image;

protected:
    // Runs at each opening, so the picture follows the current choice. A missing link in the chain
    // from services to character leaves the image as it was. The test of image also covers a call
    // made before BuildChooser has set it. The lookup works because the character's local path is
    // compared with the tiles' drawing paths.
    void OnEnable() override {
        ServiceManager* services = ServiceManager::instance();
        auto* holder = services ? services->selectedCharacter.Get() : nullptr;
        auto* character = holder ? holder->CurrentCharacter.Get() : nullptr;
        if (!image || !character) return;
        auto it = pictures.find(character->CharacterLocalPath);
        image->sprite = it != pictures.end() ? it->second : nullptr;
        // An image without a sprite still draws its colour, as the shade does, so a character
        // without a picture is made fully transparent instead of showing a white square.
        image->color = {1, 1, 1, image->sprite ? 1.0f : 0.0f};
    }
};

// Makes a square button at the given offset in its parent, with its art fitted inside undistorted.
// If the art is missing, the button is still made, without a sprite. The caller joins the click
// handler.
engine::Button* ChooserButton(engine::Engine& e, engine::Object* parent, const char* name, const char* art, glm::vec2 at,
                              float size) {
    engine::RectTransform* r = engine::CreateUiObject(e, name, parent);
    r->SetSizeDelta({size, size});
    r->SetAnchoredPosition(at);
    auto* image = r->GetObject().AddComponent<engine::Image>();
    if (auto t = LoadPicture(art)) image->sprite = engine::Sprite::FromTexture(t);
    image->preserveAspect = true;
    return r->GetObject().AddComponent<engine::Button>();
}
}  // namespace

// Returns the chooser hidden; activating the returned object opens it and refreshes the preview,
// so the character should be chosen before that. The shade is created ahead of the panel so that
// it lies beneath it.
engine::Object* BuildChooser(engine::Engine& e, const std::vector<PageData>& pages) {
    engine::Object* root = e.CreateObject("DrawOrAnimateCanvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->overlayOrder = 10;
    root->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1.0f;
    engine::RectTransform* shade = engine::CreateUiObject(e, "ChooserShade", root);
    shade->SetAnchors({0, 0}, {1, 1});
    shade->SetSizeDelta({0, 0});
    shade->GetObject().AddComponent<engine::Image>()->color = {0.1f, 0.15f, 0.3f, 0.55f};

    engine::RectTransform* panel = engine::CreateUiObject(e, "ChooserPanel", root);
    panel->SetSizeDelta({1000, 620});
    auto* face = panel->GetObject().AddComponent<engine::Image>();
    if (auto t = LoadPicture("UI/Panel")) face->sprite = engine::Sprite::FromTexture(t);

    engine::RectTransform* picture = engine::CreateUiObject(e, "ChooserPicture", &panel->GetObject());
    picture->SetSizeDelta({380, 380});
    picture->SetAnchoredPosition({0, 20});
    auto* preview = root->AddComponent<ChooserPreview>();
    preview->image.Reset(picture->GetObject().AddComponent<engine::Image>());
    preview->image->preserveAspect = true;
    // The preview is only for looking at, so it takes no taps itself.
    preview->image->raycastTarget = false;
    // Filled once, at build time. A tile without a sprite gets no entry and so shows no preview;
    // if two tiles share a drawing path, the later one wins.
    for (const PageData& page : pages)
        for (const TileData& tile : page.tiles)
            if (auto sprite = SpriteOf(tile.thumbnail)) preview->pictures[tile.DrawingPath] = sprite;

    engine::Button* paint = ChooserButton(e, &panel->GetObject(), "PaintAgainButton", "UI/Buttons/Paint", {-350, -20}, 220);
    engine::Button* watch = ChooserButton(e, &panel->GetObject(), "WatchButton", "UI/Buttons/Watch", {350, -20}, 220);
    engine::Button* close = ChooserButton(e, &panel->GetObject(), "CloseChooserButton", "UI/Buttons/Close", {440, 250}, 130);
    engine::Ref<engine::Object> chooser(root);
    // Looks the holder up at the moment of the click, so the chooser can be built before the
    // services exist, and a click without them starts nothing.
    auto flow = [] {
        auto* services = ServiceManager::instance();
        return services ? services->selectedCharacter.Get() : nullptr;
    };
    // Hides the chooser before asking for the scene change. The character stays chosen, unlike on
    // closing.
    paint->onClick.Join([chooser, flow] {
        if (chooser) chooser->SetActive(false);
        if (auto* holder = flow()) holder->StartDrawingScene();
    });
    watch->onClick.Join([chooser, flow] {
        if (chooser) chooser->SetActive(false);
        if (auto* holder = flow()) holder->StartAnimationScene();
    });
    // Closing gives up the choice as well as hiding the chooser, so no character stays selected
    // behind the tiles.
    close->onClick.Join([chooser, flow] {
        if (auto* holder = flow()) holder->DropCharacter();
        if (chooser) chooser->SetActive(false);
    });
    // Hidden last, once everything is wired, so that the next activation finds the image and the
    // pictures in place.
    root->SetActive(false);
    return root;
}

}  // namespace app
