/*
 * Applies one selected flag to pictures, text colours and extra objects together. Enabling starts
 * a delayed routine that calls the same method, so the default replaces any selection made during
 * the wait.
 */
#include "game/ui/SelectColorChange.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void SelectColorChange::SelectObject(bool isSelected) {
    selected = isSelected;
    for (size_t i = 0; i < graphics.size(); ++i) {
        engine::Graphic* g = graphics[i];
        if (auto* image = dynamic_cast<engine::Image*>(g)) {
            image->sprite = isSelected ? selectedSprite : deselectedSprite;
        } else if (auto* text = dynamic_cast<engine::Text*>(g)) {
            const std::vector<engine::Color>& colours = isSelected ? selectedColors : deselectedColors;
            // Colours are matched by position among all graphics: in {image, text} the text takes
            // colour 1. A text beyond the list keeps its colour.
            if (i < colours.size()) text->color = colours[i];
        }
    }
    for (engine::Object* o : specificObjects)
        if (o) o->SetActive(isSelected);
}

void SelectColorChange::OnEnable() { StartRoutine(SelectDefaultLater()); }

engine::Routine SelectColorChange::SelectDefaultLater() {
    co_await engine::WaitRealSeconds{0.4f};
    SelectObject(defaultSelected);
}
