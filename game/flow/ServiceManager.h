// ServiceManager: the shared service object every scene reaches. One per process: found
// or created on first use (an object named "ServiceManager") and kept across scene
// changes. What it holds so far: the chosen-character holder, the next-character flag,
// the last painted category and the placement; the overlay's settings, configuration
// variants and the other services come with the scene-flow work.
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

enum class Placement { none = 0, after_launch = 1, main_menu = 2, tool = 3, drawing = 4, drawing_exit = 5, drawing_enter = 6 };

namespace Quillby::Core {
class Settings;
}

namespace Quillby::Sketchory {

class SelectedCharacter;

class ServiceManager : public engine::ComponentOf<ServiceManager> {
public:
    // The live instance: the stored one, else one found in the loaded scenes, else a new
    // object; marked to survive scene changes. Null without a running engine.
    static ServiceManager* instance();

    engine::Ref<Quillby::Core::Settings> settings;  // the current overlay's; each new one stores itself
    int SelectedPanel = 9;  // 9: no category chosen yet
    Placement placement = Placement::none;
    bool isNext = false;
    engine::Ref<SelectedCharacter> selectedCharacter;

private:
    static inline engine::Ref<ServiceManager> stored;
};

}  // namespace Quillby::Sketchory
