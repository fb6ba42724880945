// The localisation layer: the current language, the interface texts of that language from
// the asset tree's string tables ("Strings/<Language>.json", keyed texts), and pictures
// per language ("Localized/<Language>/<name>", the English one when a language has none).
// Language names are the names of the Languages enumeration ("Portoguese" included).
// A change reaches every LocalizedText and LocalizedImage at once and the listeners of
// LanguageChanged (the voices). A text missing from a table falls back to English, then
// to its key. Main thread only.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quillby::Core {

class Localization {
public:
    using PictureLoader = std::function<std::shared_ptr<engine::Texture>(const std::string& relative)>;

    // Where the string tables are; the English table is read at once.
    static void SetTablesFolder(const std::filesystem::path& folder);
    static void SetPictureLoader(PictureLoader loader);

    static const std::string& CurrentLanguage();  // "English" until set
    // Switches to `language` when it is one of the nine and its table reads; false (and the
    // current language kept) otherwise.
    static bool SetLanguage(const std::string& language);
    static bool IsLanguage(const std::string& name);
    static const std::vector<std::string>& Languages();  // in enumeration order

    static std::string Get(const std::string& key);
    // Fills "{0}", "{1}", ... of the text of `key`.
    static std::string Format(const std::string& key, const std::vector<std::string>& values);
    // Any picture of the asset tree through the installed loader ("UI/tick"); null without one.
    static std::shared_ptr<engine::Texture> Resource(const std::string& relative);
    // The picture "Localized/<current>/<name>", else the English one; null when neither exists.
    static std::shared_ptr<engine::Texture> Picture(const std::string& name);

    static engine::Broadcast& LanguageChanged();

    // The language from the system's preferred locales ("fr-CA", "pt_BR", "ja"): the first
    // whose language part is one of the nine, else "English".
    static std::string FromLocales(const std::vector<std::string>& locales);
};

// A text control that shows the current language's text of `key`.
class LocalizedText : public engine::ComponentOf<LocalizedText> {
public:
    std::string key;
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ListenerId listener = 0;
};

// An image that shows the current language's picture `picture` (ChangeLanguage re-fits its size).
class LocalizedImage : public engine::ComponentOf<LocalizedImage> {
public:
    std::string picture;
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::ListenerId listener = 0;
};

}  // namespace Quillby::Core
