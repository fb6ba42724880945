// The stored language choice and the shared tab and switch pictures of the settings panel.
// Pictures are loaded through the localisation layer's resource loader on first use and
// kept. Quillby::Core, static.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Preferences.h"
#include "engine/gfx/Texture.h"

namespace Quillby::Core {

enum class Languages { English = 0, French = 1, Italian = 2, Japanese = 3, Portoguese = 4, Spanish = 5, Russian = 6, Indonesian = 7, German = 8 };

// The stored name of each value ("Portoguese" as spelled); "" outside the enumeration.
std::string NameOf(Languages value);
// The value named exactly `name` (letter case included); false when none is.
bool ParseLanguage(const std::string& name, Languages& value);

struct LanguageConstants {
    static constexpr const char* toggleButtonUI = "UI/Toggle Button/button-";
    static constexpr const char* tabButtonUI = "UI/Tab Button/Tab-";
    static constexpr const char* kCurrentLanguageKey = "CurrentLanguage";

    // The preference "CurrentLanguage": the stored text, or "English" when none is stored.
    static std::string Language();
    static void SetLanguage(const std::string& language);

    // The language a run starts in, brought in step with the two stored keys: a valid
    // "CurrentLanguage" wins; else a "Language" that names a language; else the first of
    // the system's `locales` the game speaks (English when none), stored as
    // "CurrentLanguage" so the language row ticks it. A "Language" that disagrees with the
    // result is rewritten to it (logged), so both rows show the same choice.
    static std::string StartLanguage(engine::Preferences& prefs, const std::vector<std::string>& locales);

    static std::shared_ptr<engine::Texture> TabOn();      // "UI/Tab Button/Tab-Selected"
    static std::shared_ptr<engine::Texture> TabOff();     // "UI/Tab Button/Tab-UnSelected"
    static std::shared_ptr<engine::Texture> ToggleOn();   // "UI/Toggle Button/button-on"
    static std::shared_ptr<engine::Texture> ToggleOff();  // "UI/Toggle Button/button-off"
};

}  // namespace Quillby::Core
