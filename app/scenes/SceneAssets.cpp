#include "app/scenes/SceneAssets.h"

#include <algorithm>
#include <map>
#include <set>

#include "app/scenes/ClipCache.h"
#include "app/scenes/PictureCache.h"
#include "engine/backends/sdl2/SdlPlatform.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace app {
namespace fs = std::filesystem;

namespace {
constexpr const char* kFallbackVoiceLanguage = "English";

std::string& Language() {
    static std::string language = kFallbackVoiceLanguage;
    return language;
}

// Where the asset tree is relative to the executable's folder. SKETCHORY_INSTALLED_ASSETS
// is the install layout's relative path (bin/ to share/sketchory/assets), never a path
// of the machine that built the game.
fs::path FindAssets() {
    const fs::path base = engine::SdlPlatform::BasePath();
    const fs::path candidates[] = {base / SKETCHORY_INSTALLED_ASSETS, base / ".." / "assets", base / "assets"};
    std::error_code ec;
    for (const fs::path& c : candidates)
        if (fs::is_directory(c / "Characters", ec) || fs::is_directory(c / "UI", ec)) return fs::weakly_canonical(c, ec);
    engine::Log::Error("no asset tree beside the program in \"" + base.string() + "\"; pictures and sounds are missing");
    return candidates[0];
}

fs::path VoiceFile(const std::string& language, const std::string& clip) {
    return Assets() / "Audio" / "Voices" / language / (clip + ".ogg");
}

// Which voice each loaded clip speaks, so a language change can find its counterpart.
struct LoadedVoice {
    std::weak_ptr<engine::AudioClip> clip;
    std::string name;
};
std::map<const engine::AudioClip*, LoadedVoice>& LoadedVoices() {
    static std::map<const engine::AudioClip*, LoadedVoice> voices;
    return voices;
}
}  // namespace

fs::path Assets() {
    static const fs::path tree = FindAssets();
    return tree;
}

fs::path FontFile() {
    const fs::path configured = SKETCHORY_FONT_FILE;
    std::error_code ec;
    fs::path bundled = Assets() / "Fonts" / configured.filename();
    return fs::is_regular_file(bundled, ec) ? bundled : configured;
}

TexturePtr LoadPictureFile(const fs::path& file) { return TakePicture(file).texture; }

TexturePtr LoadPicture(const std::string& relative) { return LoadPictureFile(Assets() / (relative + ".png")); }

TexturePtr PictureOr(const std::string& relative, const std::function<TexturePtr()>& fallback) {
    TexturePtr t = LoadPicture(relative);
    return t ? t : fallback();
}

std::vector<TexturePtr> Pictures(const std::string& folder, std::initializer_list<const char*> names,
                                 const std::function<TexturePtr()>& fallback) {
    return Pictures(folder, std::span<const char* const>(names.begin(), names.size()), fallback);
}

std::vector<TexturePtr> Pictures(const std::string& folder, std::span<const char* const> names,
                                 const std::function<TexturePtr()>& fallback) {
    std::vector<TexturePtr> out;
    for (const char* n : names)
        if (TexturePtr t = LoadPicture(folder + "/" + n)) out.push_back(t);
    if (out.empty()) out.push_back(fallback());
    return out;
}

TexturePtr Drawn(int side, const std::function<engine::Color32(float u, float v)>& colour) {
    auto t = engine::Texture::Create(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) t->SetPixel32(x, y, colour((x + 0.5f) / side, (y + 0.5f) / side));
    t->Apply();
    return t;
}

ClipPtr LoadClip(const fs::path& file) { return AskClip(file); }

void PrefetchGameClips() {
    // The splash's music and the selection screen's (each starts with its scene), then what
    // the selection screen asks for first (its effects, the screen's voices, the characters'
    // names), then what painting and the animation need.
    const fs::path audio = Assets() / "Audio", voices = audio / "Voices" / Language();
    std::vector<fs::path> files{audio / "Music" / "Splash.ogg", audio / "Music" / "Selection.ogg"};
    const auto folder = [&files](const fs::path& dir) {
        std::error_code ec;
        std::vector<fs::path> found;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec)) found.push_back(it->path());
        std::sort(found.begin(), found.end());
        files.insert(files.end(), found.begin(), found.end());
    };
    folder(audio / "Effects");
    for (const char* sub : {"", "Selection", "Colors", "Praise", "Characters"}) folder(voices / sub);
    files.push_back(audio / "Music" / "Painting.ogg");
    for (const char* sub : {"Parts", "Appreciation"}) folder(voices / sub);
    files.push_back(audio / "Music" / "Animation1.ogg");
    files.push_back(audio / "Music" / "Animation2.ogg");
    PrefetchClips(files);
}

// Music is stored compressed, the tiny effects as plain WAV: whichever the tree holds.
ClipPtr Sound(const std::string& relative) {
    const fs::path stem = Assets() / "Audio" / relative;
    if (ClipPtr compressed = LoadClip(stem.string() + ".ogg")) return compressed;
    return LoadClip(stem.string() + ".wav");
}

ClipPtr Voice(const std::string& clip) {
    fs::path file = VoiceFile(Language(), clip);
    std::error_code ec;
    if (Language() != kFallbackVoiceLanguage && !fs::exists(file, ec)) {
        // Said once per clip and language: a table short of a line still speaks, in English.
        static std::set<std::string> reported;
        if (reported.insert(Language() + "/" + clip).second)
            engine::Log::Warning("voice \"" + clip + "\" missing in " + Language() + ": English instead");
        file = VoiceFile(kFallbackVoiceLanguage, clip);
    }
    ClipPtr loaded = LoadClip(file);
    if (loaded) {
        auto& voices = LoadedVoices();
        std::erase_if(voices, [](const auto& entry) { return entry.second.clip.expired(); });
        voices[loaded.get()] = {loaded, clip};
    }
    return loaded;
}

ClipPtr Revoice(const ClipPtr& clip) {
    if (!clip) return clip;
    auto it = LoadedVoices().find(clip.get());
    if (it == LoadedVoices().end() || it->second.clip.expired()) return clip;
    ClipPtr again = Voice(it->second.name);
    return again ? again : clip;
}

const std::string& VoiceLanguage() { return Language(); }
void SetVoiceLanguage(const std::string& language) { Language() = language; }

}  // namespace app
