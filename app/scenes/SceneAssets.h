// One home for what every scene loads from the asset tree: the tree's folder, pictures,
// sound clips and voices. Scenes ask these helpers instead of building paths themselves,
// so that where the tree lives (build tree or installed game) and which language the
// voices speak are decided in one place. Missing files give empty results, never a crash.
#pragma once
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/gfx/Color.h"
#include "engine/gfx/Texture.h"

namespace app {

using TexturePtr = std::shared_ptr<engine::Texture>;
using ClipPtr = std::shared_ptr<engine::AudioClip>;

// The asset tree's root folder, found beside the running executable: the build tree's
// assets/ folder one level above the program, or the installed share/sketchory/assets.
std::filesystem::path Assets();
// The font file for every language: the asset tree's Fonts/ copy when it has one, else
// the system font the game was configured with.
std::filesystem::path FontFile();

// "UI/tick" -> the texture of <assets>/UI/tick.png, named "tick"; null when missing or unreadable.
TexturePtr LoadPicture(const std::string& relative);
// A PNG file anywhere (the data folder's snapshots): its texture, named after the file; null when missing or unreadable.
TexturePtr LoadPictureFile(const std::filesystem::path& file);
// The picture, or what `fallback` draws when the asset tree lacks it.
TexturePtr PictureOr(const std::string& relative, const std::function<TexturePtr()>& fallback);
// Every picture of `folder` that exists among `names`, in that order; `fallback` alone when none does.
std::vector<TexturePtr> Pictures(const std::string& folder, std::span<const char* const> names,
                                 const std::function<TexturePtr()>& fallback);
std::vector<TexturePtr> Pictures(const std::string& folder, std::initializer_list<const char*> names,
                                 const std::function<TexturePtr()>& fallback);
// A side x side texture whose pixels `colour` gives from texture coordinates (pixel centres).
TexturePtr Drawn(int side, const std::function<engine::Color32(float u, float v)>& colour);

// A clip from a file, decoded when first played (or before, by PrefetchGameClips), each file
// once per run; null when the file is missing, silent when it cannot be decoded.
ClipPtr LoadClip(const std::filesystem::path& file);
// Starts decoding the game's clips (effects, music, the voices of the current language)
// in the background, so that scenes loading later find them decoded.
void PrefetchGameClips();
// An effect or music clip: "Music/Painting" -> <assets>/Audio/Music/Painting.ogg, or the
// .wav of that name (effects): "Effects/Click" -> <assets>/Audio/Effects/Click.wav.
ClipPtr Sound(const std::string& relative);
// A spoken clip in the voice language: "Colors/Red" -> <assets>/Audio/Voices/<language>/Colors/Red.ogg;
// the English clip (and one log line per clip and language) when that language lacks it.
ClipPtr Voice(const std::string& clip);
// The same voice in the current voice language, for a clip Voice made; any other clip as it is.
ClipPtr Revoice(const ClipPtr& clip);
// The language voices are spoken in (a folder name of Audio/Voices); "English" at first.
const std::string& VoiceLanguage();
void SetVoiceLanguage(const std::string& language);

}  // namespace app
