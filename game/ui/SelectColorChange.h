// SelectColorChange: the selected and unselected look of a toggle-like element. Images
// show the selected or unselected sprite, texts the matching colour of their index, and
// the specific objects are shown only while selected. 0.4 s of real time after being
// enabled (so also while the game is paused at time scale 0) it shows `defaultSelected`.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Graphic.h"

class SelectColorChange : public engine::ComponentOf<SelectColorChange> {
public:
    bool defaultSelected = false;
    bool selected = false;
    std::vector<engine::Graphic*> graphics;
    std::vector<engine::Color> deselectedColors, selectedColors;  // one per graphic
    std::shared_ptr<engine::Sprite> selectedSprite, deselectedSprite;
    std::vector<engine::Object*> specificObjects;

    void SelectObject(bool isSelected);

protected:
    void OnEnable() override;

private:
    engine::Routine SelectDefaultLater();
};
