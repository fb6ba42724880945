/*
 * Writes a keepsake of the chosen character to the gallery folder while the game keeps running.
 * Begin checks that there is a character and a folder and fixes the file name. A loop is then
 * caught in slices by Update and handed to a background job, while pages are captured at once and
 * go straight to their job. Update polls that job, moves the bar and shows a tick after success.
 * The jobs belong to the program and not to a button, so their lambdas carry all the data they
 * need.
 */
#include "app/export/KeepsakeButton.h"

#include <chrono>
#include <cstdio>

#include "app/export/KeepsakeFiles.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "game/export/Gallery.h"
#include "game/flow/SelectedCharacter.h"
#include "game/flow/ServiceManager.h"
#include "game/skin/changeSpineTextures.h"
#include "skeleton/SkeletonAnimation.h"

namespace app {
namespace {
using Quillby::Sketchory::changeSpineTextures;
// Main-thread time a frame may spend catching poses: the frame stays well inside 16.7 ms.
constexpr double kCatchBudgetMs = 3.0;
constexpr float kCatchShare = 0.1f;  // of the bar: catching is quick, drawing and encoding are not

engine::PaperSize paperInUse = engine::PaperSize::A4;

// Null also when the component is there but has no skeleton, so callers may dereference
// GetSkeleton() without testing it again.
skeleton::SkeletonAnimation* AnimationOf(changeSpineTextures& rig) {
    auto* animation = rig.GetObject().GetComponent<skeleton::SkeletonAnimation>();
    return animation && animation->GetSkeleton() ? animation : nullptr;
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

double Now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

// Null as soon as one link is missing: the service manager, the holder or the current character.
changeSpineTextures* KeepsakeCharacter() {
    auto* services = Quillby::Sketchory::ServiceManager::instance();
    auto* holder = services ? services->selectedCharacter.Get() : nullptr;
    return holder ? holder->CurrentCharacter.Get() : nullptr;
}

void SetKeepsakePaper(engine::PaperSize paper) { paperInUse = paper; }
engine::PaperSize KeepsakePaper() { return paperInUse; }

// One job per kind, shared by all buttons of that kind. As function statics they last until the
// program exits, when their destructors wait for unfinished work; destroying a button does not
// stop its job.
BackgroundJob& KeepsakeJob(KeepsakeButton::Kind kind) {
    static BackgroundJob loop, pages;
    return kind == KeepsakeButton::Kind::Loop ? loop : pages;
}

// Covers both stages of this button's own work, catching and then waiting. Another button's work
// shows only in the job's Busy().
bool KeepsakeButton::Working() const { return catcher != nullptr || waiting; }

void KeepsakeButton::Begin() {
    BackgroundJob& job = KeepsakeJob(kind);
    job.TakeResult();  // an earlier button's finished work (it logged its outcome itself)
    if (Working() || job.Busy()) return;
    changeSpineTextures* rig = KeepsakeCharacter();
    skeleton::SkeletonAnimation* animation = rig ? AnimationOf(*rig) : nullptr;
    const std::filesystem::path gallery = Quillby::Sketchory::GalleryFolder(GetEngine().PersistentDataPath());
    if (!animation || gallery.empty()) {
        engine::Log::Warning(!animation ? "no character chosen: no keepsake written" : "no data folder: no keepsake written");
        return;
    }
    // Named once, at the start, so the two loop files share a base name and differ only in their
    // extension.
    base = gallery / Quillby::Sketchory::KeepsakeBaseName(rig->CharacterLocalPath, Quillby::Sketchory::LocalTimeStamp());
    startedAt = Now();
    written.clear();
    tickLeft = 0;
    if (kind == Kind::Loop) {
        catcher = Quillby::Sketchory::LoopCatcher::Begin(*animation->GetSkeleton(), animation->AnimationName(),
                                                         rig->GetTransform().LocalToWorldMatrix(), kLoopFramesPerSecond);
        if (!catcher) engine::Log::Warning("the character has no animation: no keepsake written");
        // When no catcher could be made, Working() is false and this hides the track.
        Show(0);
        return;
    }
    // The pages: the uncoloured outline and the painted character, each in the setup pose.
    const skeleton::Skeleton& skeleton = *animation->GetSkeleton();
    auto textures = std::make_shared<Quillby::Sketchory::TextureCopies>();
    auto poses = std::make_shared<std::vector<Quillby::Sketchory::CapturedPose>>();
    // The outline is captured first and so comes first in the list of poses.
    for (bool painted : {false, true})
        poses->push_back(Quillby::Sketchory::CaptureSetupPose(skeleton, rig->KeepsakeSkin(painted), glm::mat4(1.0f), *textures));
    const std::filesystem::path pdf = base.string() + ".pdf";
    // Copied, so a paper size chosen while the job runs does not affect it and the worker does not
    // read the global.
    const engine::PaperSize paper = paperInUse;
    const double started = startedAt;
    // The body does not use `textures`; capturing it keeps the copies alive until the job is done
    // with the poses. The captures are shared pointers and plain values, without `this`, so the
    // button may go away while the job runs.
    waiting = job.Start([poses, textures, pdf, paper, started](std::atomic<float>& progress) {
        std::string error = WritePosePages(*poses, paper, kPagePixels, pdf, &progress);
        if (error.empty())
            engine::Log::Info("printable pages written: " + pdf.string() + " (" + std::to_string(poses->size()) + " pages, " +
                              (paper == engine::PaperSize::Letter ? "Letter" : "A4") + ", " + Seconds(Now() - started) + ")");
        else
            engine::Log::Error("printable pages not written (" + error + ")");
        return error;
    });
    // Set as soon as the job starts, so until it ends this names a file still being made; Finish
    // clears it again after a failure.
    if (waiting) written = {pdf};
    Show(0);
}

// Takes over once the last pose is caught. The capture moves into shared ownership for the worker
// and the catcher is dropped, so from here `waiting` is what keeps Working() true.
void KeepsakeButton::StartLoopJob() {
    auto loop = std::make_shared<Quillby::Sketchory::LoopCapture>(catcher->Take());
    catcher.reset();
    std::filesystem::path webp = base.string() + ".webp", gif = base.string() + ".gif";
    changeSpineTextures* rig = KeepsakeCharacter();
    // Looked up again, because the character may have gone since Begin; white is used then.
    const engine::Color32 background = rig ? rig->gameplayBackgroundColor : engine::Color32{255, 255, 255, 255};
    const double started = startedAt;
    waiting = KeepsakeJob(Kind::Loop).Start([loop, webp, gif, background, started](std::atomic<float>& progress) {
        const LoopFilesResult r = WriteLoopFiles(*loop, kLoopSide, background, webp, gif, &progress);
        if (r.error.empty())
            engine::Log::Info("keepsake written: " + webp.string() + " (" + std::to_string(r.webpBytes) + " bytes) and " +
                              gif.filename().string() + " (" + std::to_string(r.gifBytes) + " bytes), " +
                              std::to_string(r.frames) + " frames, " + Seconds(Now() - started));
        else
            engine::Log::Error("keepsake not written (" + r.error + ")");
        return r.error;
    });
    if (waiting) written = {webp, gif};
}

// Handles one stage per call: catching poses, waiting for the job, or counting down the tick.
void KeepsakeButton::Update() {
    if (catcher) {
        const bool all = catcher->CatchSome(kCatchBudgetMs);
        // Has to come before StartLoopJob, which resets the catcher. With 30 of 60 poses caught
        // the bar stands at 0.1 * 0.5 = 0.05.
        Show(kCatchShare * float(catcher->Caught()) / float(catcher->Total()));
        if (all) StartLoopJob();
        return;
    }
    if (waiting) {
        BackgroundJob& job = KeepsakeJob(kind);
        if (std::optional<std::string> error = job.TakeResult()) return Finish(*error);
        // For a loop the bar goes on from where catching left it: job progress 0.5 gives 0.1 + 0.9
        // * 0.5 = 0.55. Pages have no catching stage and use the whole bar.
        Show(kind == Kind::Loop ? kCatchShare + (1 - kCatchShare) * job.Progress() : job.Progress());
        return;
    }
    if (tickLeft > 0) {
        // Unscaled time, so the tick also disappears while the game's time is slowed or stopped.
        tickLeft -= GetEngine().Time().unscaledDeltaTime;
        if (tickLeft <= 0)
            if (engine::Object* t = tick.Get()) t->SetActive(false);
    }
}

// Ends the wait for either outcome. After an error no tick is shown and nothing is logged here, as
// the job has already logged it.
void KeepsakeButton::Finish(const std::string& error) {
    waiting = false;
    if (engine::Object* t = track.Get()) t->SetActive(false);
    if (!error.empty()) {
        written.clear();
        return;
    }
    tickLeft = kTickSeconds;
    if (engine::Object* t = tick.Get()) t->SetActive(true);
}

// The bar is filled through its right anchor: 0.25 makes it end at a quarter of its parent's
// width. The tick is hidden, since progress and success are not shown together. A track, tick or
// bar that is not there is skipped.
void KeepsakeButton::Show(float progress) {
    if (engine::Object* t = track.Get()) t->SetActive(Working());
    if (engine::Object* t = tick.Get()) t->SetActive(false);
    if (engine::RectTransform* b = bar.Get()) b->SetAnchorMax({std::clamp(progress, 0.0f, 1.0f), 1.0f});
}

}  // namespace app
