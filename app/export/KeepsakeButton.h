// The keepsake buttons' behaviour, for the scenes that show them: the animation scene's
// button writes the painted character's animation loop to the gallery (an animated WebP
// and a GIF of 480 x 480 at 20 frames per second), the settings panel's print button the
// printable pages (the uncoloured outline and the painted character, a PDF on the paper
// of the locale). Both act only after the parental gate; the poses are caught on the main
// thread a few per frame, the drawing and encoding run on a background job that outlives
// the scene, and the button shows the job's progress on a bar along its foot, then a tick.
#pragma once
#include <filesystem>
#include <memory>

#include "app/export/BackgroundJob.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/gfx/PicturePages.h"
#include "engine/ui/RectTransform.h"
#include "game/export/KeepsakeCapture.h"

namespace Quillby::Sketchory {
class changeSpineTextures;
}

namespace app {

inline constexpr int kLoopSide = 480;
inline constexpr int kLoopFramesPerSecond = 20;
inline constexpr int kPagePixels = 2000;  // the page's height: about 180 dots per inch on A4

// The character keepsakes show: the chosen-character holder's current character (the one
// last chosen on the selection screen, painted or watched); null when none is chosen.
Quillby::Sketchory::changeSpineTextures* KeepsakeCharacter();

// The paper printable pages use (set from the platform's locales at start-up; A4 before).
void SetKeepsakePaper(engine::PaperSize paper);
engine::PaperSize KeepsakePaper();

class KeepsakeButton : public engine::ComponentOf<KeepsakeButton> {
public:
    enum class Kind { Loop, Pages };
    Kind kind = Kind::Loop;
    engine::Ref<engine::Object> track;       // the bar's background, shown while working
    engine::Ref<engine::RectTransform> bar;  // grows from the left with the progress
    engine::Ref<engine::Object> tick;        // shown for a while after a success

    // What the button starts after the gate; ignored while its kind of keepsake is being written.
    void Begin();
    bool Working() const;
    // The files of the last success of this button (empty before).
    const std::vector<std::filesystem::path>& Written() const { return written; }

    static constexpr float kTickSeconds = 2.5f;

protected:
    void Update() override;

private:
    void StartLoopJob();
    void Show(float progress);
    void Finish(const std::string& error);

    std::shared_ptr<Quillby::Sketchory::LoopCatcher> catcher;
    std::filesystem::path base;  // the files' path without extension
    double startedAt = 0;
    bool waiting = false;  // this button's job is running
    float tickLeft = 0;
    std::vector<std::filesystem::path> written;
};

// The job of each kind: one at a time, kept past the scene that started it.
BackgroundJob& KeepsakeJob(KeepsakeButton::Kind kind);

}  // namespace app
