// ServiceManager: the shared service object every scene reaches. One per process: found
// or created on first use (an object named "ServiceManager") and kept across scene
// changes. It holds the overlay's settings (each new overlay stores its own), the
// chosen-character holder, the character list of the chosen page, the next-character
// flag, the last painted category, the placement, the configuration variants and the
// scene's references (found lazily). The loading-panel calls go through it, so a call
// made after a scene switch reaches the new overlay's panel.
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

enum class Placement { none = 0, after_launch = 1, main_menu = 2, tool = 3, drawing = 4, drawing_exit = 5, drawing_enter = 6 };

namespace Quillby::Core {
class Settings;
}

// One character of a page: its template's resource path and its drawing folder.
struct CharacterData {
    std::string spinePath;
    std::string drawingPath;
};

// The characters of the page the child chose from, in page order.
struct DrawingData {
    std::vector<CharacterData> charactersData;
};

// Scene references the flows need; one per scene that has a chooser.
class ReferenceManager : public engine::ComponentOf<ReferenceManager> {
public:
    engine::Ref<engine::Object> DrawOrAnimateCanvas;  // the draw-or-animate chooser, inactive until shown
};

namespace Quillby::Sketchory {

class SelectedCharacter;
class ConfigurationManager;

class ServiceManager : public engine::ComponentOf<ServiceManager> {
public:
    // The live instance: the stored one, else one found in the loaded scenes, else a new
    // object; marked to survive scene changes. Null without a running engine.
    static ServiceManager* instance();

    engine::Ref<ConfigurationManager> configurationManager;
    engine::Ref<Quillby::Core::Settings> settings;  // the current overlay's; each new one stores itself
    int SelectedPanel = 9;  // 9: no category chosen yet
    DrawingData drawingData;
    Placement placement = Placement::none;
    bool isNext = false;
    engine::Ref<SelectedCharacter> selectedCharacter;

    // The first live ReferenceManager of the loaded scenes, looked up again once the
    // stored one is gone; null when no scene has one.
    ReferenceManager* referenceManager();

    // The current overlay's loading panel; nothing when no overlay is loaded.
    void OpenLoadingPanel();
    void CloseLoadingPanel();
    // Closes the panel after `seconds` of real time (the overlay current then).
    void CloseLoadingPanelAfter(float seconds);
    // Whether any loading panel has been opened since start-up (Settings.isLoading).
    bool LoadingPanelWasOpened() const;

private:
    engine::Ref<ReferenceManager> references;
    static inline engine::Ref<ServiceManager> stored;
};

}  // namespace Quillby::Sketchory
