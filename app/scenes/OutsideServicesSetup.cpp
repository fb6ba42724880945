/*
 * Connects the game's service objects to the platform and then settles the language. Links and
 * vibration become small function wrappers round platform calls, after which the string tables,
 * the picture loader and the language listener are put in place, and last the start language is
 * chosen. That order matters: choosing a language needs the tables folder, and a later change runs
 * through the listener, which switches the voice language and then swaps the clips of the loaded
 * scenes.
 */
#include "app/scenes/OutsideServicesSetup.h"

#include "app/export/KeepsakeButton.h"
#include "app/scenes/SceneAssets.h"
#include "engine/core/Log.h"
#include "game/export/Gallery.h"
#include "game/services/OutsideServices.h"
#include "game/services/ServiceLinks.h"
#include "game/settings/LanguageConstants.h"
#include "game/settings/Localization.h"
#include "game/skin/changeSpineTextures.h"
#include "game/ui/PlayAudio.h"

namespace app {
using Quillby::Core::Localization;
using Quillby::Sketchory::OutsideServices;

// Clips are replaced in their own slots by what Revoice returns for the current voice language, so
// SetVoiceLanguage has to run before this.
void RefreshSceneVoices(engine::Engine& engine) {
    for (auto* player : engine.FindObjectsOfType<Quillby::Sketchory::PlayAudio>(true)) {
        for (auto* clip : {&player->black, &player->yellow, &player->blue, &player->green, &player->red, &player->orange,
                           &player->purple, &player->cyan, &player->brown, &player->Multi, &player->pink,
                           &player->DaublyStartAudio})
            *clip = Revoice(*clip);
        for (auto& clip : player->appreciationAudioClips) clip = Revoice(clip);
    }
    for (auto* rig : engine.FindObjectsOfType<Quillby::Sketchory::changeSpineTextures>(true)) {
        for (auto& part : rig->slotBodyParts) part.audio = Revoice(part.audio);
        rig->AppreciationAudio = Revoice(rig->AppreciationAudio);
    }
}

void SetUpOutsideServices(engine::Engine& engine, engine::Platform& platform,
                          std::function<bool(const std::string&)> openUrl) {
    Quillby::Sketchory::ServiceLinks::Install(Quillby::Sketchory::ServiceLinks::Load(Assets() / kServiceAddressesFile));
    // This opener and the rumble below hold the platform by reference, so it must outlive the
    // links and vibration set here.
    if (!openUrl) openUrl = [&platform](const std::string& url) { return platform.OpenURL(url); };
    OutsideServices::SetLinks(std::make_shared<Quillby::Sketchory::FunctionLinkOpener>(std::move(openUrl)));
    OutsideServices::SetVibration(std::make_shared<Quillby::Sketchory::FunctionHaptics>(
        [&platform](float strength, int ms) { return platform.Rumble(strength, ms); }));

    Localization::SetTablesFolder(Assets() / "Strings");
    Localization::SetPictureLoader([](const std::string& relative) { return LoadPicture(relative); });
    static bool following = false;  // one listener for the process: it reaches the current engine
    if (!following) {
        Localization::LanguageChanged().Join([] {
            SetVoiceLanguage(Localization::CurrentLanguage());
            if (engine::Engine::HasCurrent()) RefreshSceneVoices(engine::Engine::Current());
        });
        following = true;
    }
    const std::string language = Quillby::Core::LanguageConstants::StartLanguage(engine.Prefs(), platform.PreferredLocales());
    SetKeepsakePaper(Quillby::Sketchory::PaperForLocales(platform.PreferredLocales()));
    // An unknown language is no reason to stop: the warning is logged and set-up goes on. The
    // voices then take CurrentLanguage, not the language asked for, so speech and text agree
    // whether or not SetLanguage raised a change.
    if (!Localization::SetLanguage(language)) engine::Log::Warning("no string table for " + language + ": English");
    SetVoiceLanguage(Localization::CurrentLanguage());
}

}  // namespace app
