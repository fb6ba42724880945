/*
 * Builds the names, folder address and paper choice for exported keepsakes from plain values. The
 * functions share no state and can be called in any order; a keepsake's file name comes from
 * passing the result of LocalTimeStamp to KeepsakeBaseName. An empty path or string is how the two
 * folder functions say there is nothing to use.
 */
#include "game/export/Gallery.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "game/settings/Settings.h"

namespace Quillby::Sketchory {

std::filesystem::path GalleryFolder(const std::filesystem::path& dataFolder) {
    return dataFolder.empty() ? std::filesystem::path() : dataFolder / kGalleryFolder;
}

std::string KeepsakeBaseName(const std::string& character, const std::string& stamp) {
    std::string name;
    // The cast matters: isalnum is undefined for negative values, which bytes of accented letters
    // have where char is signed.
    for (char c : character)
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') name += c;
    if (name.empty()) name = "Keepsake";
    return name + "-" + stamp;
}

std::string LocalTimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

std::string FileUrl(const std::filesystem::path& folder) {
    if (!folder.is_absolute()) return {};
    // Each component escaped alone, the slashes between them kept.
    std::string url = "file://", component;
    for (char c : folder.generic_string() + "/") {
        if (c != '/') {
            component += c;
            continue;
        }
        if (!component.empty()) {
            url += '/';
            url += Quillby::Core::Settings::MyEscapeURL(component);
        }
        component.clear();
    }
    return url;
}

engine::PaperSize PaperForLocales(const std::vector<std::string>& locales) {
    static const char* letter[] = {"US", "CA", "MX", "CL", "CO", "VE", "PH", "CR", "GT", "PR", "SV", "DO", "PA", "NI", "BZ"};
    for (const std::string& locale : locales) {
        // "en-US" is cut at index 2 and yields "US"; "fr_ca" yields "CA" after upper-casing. A
        // plain "en" or a single letter after the separator decides nothing, and the next locale
        // is tried.
        const size_t cut = locale.find_first_of("-_");
        if (cut == std::string::npos) continue;
        std::string country = locale.substr(cut + 1, 2);
        for (char& c : country) c = char(std::toupper(static_cast<unsigned char>(c)));
        if (country.size() != 2) continue;
        return std::find(std::begin(letter), std::end(letter), country) != std::end(letter) ? engine::PaperSize::Letter
                                                                                             : engine::PaperSize::A4;
    }
    return engine::PaperSize::A4;
}

}  // namespace Quillby::Sketchory
