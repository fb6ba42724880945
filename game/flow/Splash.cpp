// The start-up scene: background load, launch analytics.
#include "game/flow/Splash.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/flow/ConfigurationManager.h"
#include "game/flow/Constants.h"
#include "game/flow/ServiceManager.h"
#include "game/services/Analytics.h"
#include "game/services/EventVocabulary.h"

namespace Quillby::Sketchory {

void Splash::Start() {
    if (quietLog) engine::Log::SetEnabled(false);
    engine::SceneManager& scenes = GetEngine().Scenes();
    selectionScene = scenes.LoadSceneAsync(1, engine::LoadSceneMode::Single);
    // Holds the loaded scene back until CheckOver, so a quick load cannot cut the splash animation
    // short. The handle may be null, and CheckOver then loads the scene directly.
    if (selectionScene) selectionScene->allowSceneActivation = false;
    Analytics::Initialize();
}

void Splash::CheckOver() {
    // Lets the body run once per component, since a repeated call would add the overlay and send
    // the session events again.
    if (over) return;
    over = true;
    engine::SceneManager& scenes = GetEngine().Scenes();
    if (selectionScene) selectionScene->allowSceneActivation = true;
    else scenes.LoadScene(1);
    // Requested after the selection scene because that one is loaded as Single and replaces what
    // is there, while the overlay is added beside it.
    if (scenes.IsRegistered("Quillby")) scenes.LoadSceneAsync("Quillby", engine::LoadSceneMode::Additive);

    engine::Preferences& prefs = GetEngine().Prefs();
    // Zero, also the default for a missing key, means no earlier launch was recorded. The install
    // day must be stored here, before InstallDay is read below. On a first launch both dates then
    // come from today's stamp and the days after install are 0.
    if (prefs.GetInt("GameLaunchFirstTime", 0) == 0) {
        Analytics::LogEvent(EventName::Launch_first_time);
        prefs.SetInt("GameLaunchFirstTime", 1);
        Constants::SetInstallDay(std::to_string(LocalDateStampNow()));
    }
    const CivilDate installed = CivilDateOf(Constants::InstallDay());
    const CivilDate today = CivilDateOf(std::to_string(LocalDateStampNow()));
    Analytics::SetUserProperty(EventTexts::DrawingCompletedProperty, std::to_string(prefs.GetInt("TotalCompleted", 0)));
    Analytics::SetUserProperty(EventTexts::InstallDayProperty, installed.dayOfYear);
    Analytics::SetUserProperty(EventTexts::InstallYearProperty, installed.year);
    // Subtracts the days fields rather than dayOfYear, which starts again each year.
    Analytics::SetUserProperty(EventTexts::DaysAfterInstallProperty, int(today.days - installed.days));
    ServiceManager* services = ServiceManager::instance();
    ConfigurationManager* config = services ? services->configurationManager.Get() : nullptr;
    // Without a service object or a configuration the property is still sent, as an empty string.
    Analytics::SetUserProperty(EventTexts::ConfigProperty, config ? config->CurrentVariant().configVersion : std::string());
    Analytics::LogEvent(EventName::Session_start);
}

}  // namespace Quillby::Sketchory
