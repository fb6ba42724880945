// The painting scene "Daubly Scene" (build index 2): the cameras, the interface canvas with
// the reference area and the two progress labels, the canvas object with its DaublyManager
// and painting sound, the outline carrier, and, until the tool palette exists, keys that
// pick each tool and colour (README, "Painting"). Art comes from the asset tree (patterns,
// brushes, stickers, the bucket's radial shading) with small drawn stand-ins when it is
// missing. Also the way in without the selection screen: `sketchory --paint CHARACTER`.
#pragma once
#include <string>

#include "app/scenes/GameContext.h"
#include "engine/core/Engine.h"
#include "game/painting/DaublyManager.h"

namespace app {

void RegisterPaintingScene(engine::Engine& engine, GameContext& context);

// Chooses a character as the selection screen would: finds "NAME" or "Category/NAME" under
// the asset tree's Characters folder, loads it, puts it under the chosen-character holder
// (made when missing) with its drawing folder NAME, and cuts its body-part pictures.
// False with *error when the character cannot be found or loaded.
bool ChooseCharacterForPainting(engine::Engine& engine, const std::string& name, std::string* error);

// Keys standing in for the tool palette: letters pick tools, digits and "m" colours.
class PaintingKeys : public engine::ComponentOf<PaintingKeys> {
public:
    Quillby::Sketchory::DaublyManager* paint = nullptr;
    std::vector<engine::Object*> colourButtons;  // named after the colour table, in its order
    engine::Object* rainbowButton = nullptr;     // tagged "MultiColorBtn"

protected:
    void Update() override;

private:
    void PickColour(engine::Object* button);
};

}  // namespace app
