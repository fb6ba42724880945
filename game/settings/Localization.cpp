/*
 * Keeps one process-wide set of strings and answers every lookup from it, so the interface classes
 * hold keys, not texts. SetTablesFolder reads the JSON tables, SetLanguage swaps the current one
 * and raises a broadcast, and Get and Picture fall back to English when the current language lacks
 * an entry. The two components join that broadcast while enabled and look their key up again on
 * each change. Pictures need a loader installed first; until then every picture lookup gives null.
 */
#include "game/settings/Localization.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/gfx/Sprite.h"

namespace Quillby::Core {
namespace fs = std::filesystem;

namespace {
struct State {
    fs::path folder;
    std::string language = "English";
    std::map<std::string, std::string> table, english;
    Localization::PictureLoader pictures;
    engine::Broadcast changed;
};

// The state is built on first use, so a call made during another file's static initialisation
// still finds it constructed.
State& S() {
    static State state;
    return state;
}

bool ReadTable(const std::string& language, std::map<std::string, std::string>& into) {
    const fs::path file = S().folder / (language + ".json");
    std::ifstream in(file);
    // Parsing runs with exceptions off: malformed text gives a discarded value and an unopened
    // file gives a null one. Neither is an object, so both end in the one error branch below.
    nlohmann::json json = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    if (!json.is_object()) {
        engine::Log::Error("strings: cannot read " + file.string());
        return false;
    }
    // Cleared only once the file has proved readable, so a failed read leaves the caller's table
    // as it was. Values that are not strings are skipped, and their keys then fall back like
    // missing ones.
    into.clear();
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it->is_string()) into[it.key()] = it->get<std::string>();
    return true;
}
}  // namespace

const std::vector<std::string>& Localization::Languages() {
    // These spellings also form the table file names and the picture folders, so "Portoguese" must
    // match the assets exactly.
    static const std::vector<std::string> names = {"English", "French", "Italian", "Japanese", "Portoguese",
                                                   "Spanish", "Russian", "Indonesian", "German"};
    return names;
}

bool Localization::IsLanguage(const std::string& name) {
    const auto& names = Languages();
    return std::find(names.begin(), names.end(), name) != names.end();
}

void Localization::SetTablesFolder(const fs::path& folder) {
    S().folder = folder;
    ReadTable("English", S().english);
    // A language chosen before the folder was known gets its table here. If that table cannot be
    // read, the language itself goes back to English, so name and texts stay in step. No change is
    // broadcast from here.
    if (S().language == "English" || !ReadTable(S().language, S().table)) {
        S().language = "English";
        S().table = S().english;
    }
}

void Localization::SetPictureLoader(PictureLoader loader) { S().pictures = std::move(loader); }

const std::string& Localization::CurrentLanguage() { return S().language; }

bool Localization::SetLanguage(const std::string& language) {
    if (!IsLanguage(language)) return false;
    if (language == S().language) return true;
    std::map<std::string, std::string> table;
    // Read into a local table first, so a failure leaves the current language whole. With no
    // folder set yet, the name is accepted with an empty table, and SetTablesFolder fills it
    // later.
    if (!S().folder.empty() && !ReadTable(language, table)) return false;
    S().language = language;
    S().table = std::move(table);
    // Raised after both name and table are in place, because the listeners call Get and Picture
    // straight back.
    S().changed.Raise();
    return true;
}

std::string Localization::Get(const std::string& key) {
    if (auto it = S().table.find(key); it != S().table.end()) return it->second;
    if (auto it = S().english.find(key); it != S().english.end()) return it->second;
    return key;
}

std::string Localization::Format(const std::string& key, const std::vector<std::string>& values) {
    std::string text = Get(key);
    for (size_t i = 0; i < values.size(); ++i) {
        const std::string mark = "{" + std::to_string(i) + "}";
        // The search resumes after the inserted value, so a value that contains its own mark
        // cannot loop forever. With the text "{0} of {1}" and the values 3 and 10, the passes give
        // "3 of {1}" and then "3 of 10".
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + values[i].size()))
            text.replace(at, mark.size(), values[i]);
    }
    return text;
}

std::shared_ptr<engine::Texture> Localization::Resource(const std::string& relative) {
    return S().pictures ? S().pictures(relative) : nullptr;
}

std::shared_ptr<engine::Texture> Localization::Picture(const std::string& name) {
    if (!S().pictures) return nullptr;
    if (auto t = S().pictures("Localized/" + S().language + "/" + name)) return t;
    return S().language == "English" ? nullptr : S().pictures("Localized/English/" + name);
}

engine::Broadcast& Localization::LanguageChanged() { return S().changed; }

std::string Localization::FromLocales(const std::vector<std::string>& locales) {
    static const std::pair<const char*, const char*> kCodes[] = {
        {"en", "English"}, {"fr", "French"},  {"it", "Italian"},    {"ja", "Japanese"}, {"pt", "Portoguese"},
        {"es", "Spanish"}, {"ru", "Russian"}, {"id", "Indonesian"}, {"in", "Indonesian"}, {"de", "German"}};
    for (const std::string& locale : locales) {
        // Cuts at the first separator, so "pt_BR" gives "pt" and "Portoguese"; a bare "ja" has no
        // separator and is kept whole. Locales are tried in order of preference: "zh-CN" then
        // "fr-CA" gives French.
        std::string code = locale.substr(0, locale.find_first_of("-_.@"));
        std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        for (const auto& [iso, language] : kCodes)
            if (code == iso) return language;
    }
    return "English";
}

void LocalizedText::Refresh() {
    if (key.empty()) return;  // not configured yet
    if (auto* text = GetObject().GetComponent<engine::Text>()) text->text = Localization::Get(key);
}

void LocalizedText::OnEnable() {
    Refresh();
    // The callback holds a bare this, so OnDisable must leave the broadcast. The Refresh before
    // joining catches up on changes made while the component was disabled.
    listener = Localization::LanguageChanged().Join([this] { Refresh(); });
}

void LocalizedText::OnDisable() { Localization::LanguageChanged().Leave(listener); }

void LocalizedImage::Refresh() {
    auto* image = GetObject().GetComponent<engine::Image>();
    if (!image || picture.empty()) return;
    // When neither the current language nor English has the picture, the image keeps the sprite it
    // already shows.
    if (auto texture = Localization::Picture(picture)) image->sprite = engine::Sprite::FromTexture(texture);
}

void LocalizedImage::OnEnable() {
    Refresh();
    listener = Localization::LanguageChanged().Join([this] { Refresh(); });
}

void LocalizedImage::OnDisable() { Localization::LanguageChanged().Leave(listener); }

}  // namespace Quillby::Core
