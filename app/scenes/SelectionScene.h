// The selection screen "Selection Scene" (build index 1): the twelve category pages of
// Characters/pages.json in a page-snapping scroll view, each page a vertical scroll view
// of character tiles (picture, painted thumbnail, tick) under its category badge, arrows
// to turn pages, the draw-or-animate chooser, the chosen-character holder and the
// scene's start (ChangeTexturesSlowly). Object names for scripts are in docs/headless.md.
// Files: SelectionScene.cpp (pages and tiles), SelectionChooser.cpp (the chooser).
#pragma once
#include <string>
#include <vector>

#include "app/scenes/GameContext.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageView.h"
#include "game/flow/SelectionAnimation.h"

namespace app {

void RegisterSelectionScene(engine::Engine& engine, GameContext& context);

// One tile of pages.json.
struct TileData {
    int characterIndex = 0;
    std::string DrawingPath, SpineObjPath, nameClip, thumbnail;
    std::vector<std::string> characterParts;
};
struct PageData {
    std::string CategroyName;
    int panelNumber = 0;
    std::vector<TileData> tiles;
};
// A picture of the asset tree as a sprite, loaded once per build of the scene.
std::shared_ptr<engine::Sprite> SpriteOf(const std::string& relative);
// The pages of <assets>/Characters/pages.json; empty (logged) when it cannot be read.
std::vector<PageData> ReadPages();

// Keeps one page's pop-in running: the current page's SelectionAnimation is enabled, the
// others disabled; the arrows show where there is a page to go to.
class SelectionPages : public engine::ComponentOf<SelectionPages> {
public:
    engine::Ref<engine::PageView> pages;
    std::vector<engine::Ref<Quillby::Sketchory::SelectionAnimation>> pageAnimations;
    engine::Ref<engine::Object> previousButton, nextButton;
    int firstPage = 0;
    static inline int lastShown = 0;  // process-wide: the page shown when the screen was left

    void ShowPage(int index);

protected:
    void Start() override;
};

// The chooser: builds "DrawOrAnimateCanvas" (inactive) and returns it.
engine::Object* BuildChooser(engine::Engine& e, const std::vector<PageData>& pages);

}  // namespace app
