// Ties the game's outside services and localisation to the running platform and the
// asset tree: the service addresses of "Config/services.json", links through the
// platform's URL opener (or a test's), vibration through its rumble, the string tables
// and localised pictures, the start language (stored keys, else the system's locales),
// and voices that follow every language change at once.
#pragma once
#include <functional>
#include <string>

#include "engine/backends/Platform.h"
#include "engine/core/Engine.h"

namespace app {

inline constexpr const char* kServiceAddressesFile = "Config/services.json";

// `openUrl` replaces the platform's opener when given (tests record what would open).
void SetUpOutsideServices(engine::Engine& engine, engine::Platform& platform,
                          std::function<bool(const std::string&)> openUrl = nullptr);

// Every voice of the loaded scenes' voice players and characters again, in the current
// voice language.
void RefreshSceneVoices(engine::Engine& engine);

}  // namespace app
