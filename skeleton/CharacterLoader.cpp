// Reading a character folder: files, page images, and the three readers.
// Page images are decoded by engine::DecodePng, bottom row first.
#include "skeleton/CharacterLoader.h"

#include "engine/core/Files.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Png.h"
#include "engine/gfx/Texture.h"
#include "skeleton/Atlas.h"
#include "skeleton/AtlasJson.h"
#include "skeleton/RegionTextures.h"
#include "skeleton/SkeletonJson.h"

namespace skeleton {
namespace {
// Turns a character folder into checked data, in an order set by what each reader needs: the atlas
// with its page images, then the skeleton, which refers to the atlas, then the rig, which is
// checked against the skeleton. Each step returns at its first error, so a later one can rely on
// the earlier results. The size limits, 16 MiB for text and 64 MiB for images, are passed to the
// file reads.
constexpr uint64_t kMaxTextFile = uint64_t(16) << 20;
constexpr uint64_t kMaxImageFile = uint64_t(64) << 20;

std::string FolderName(const std::filesystem::path& folder) {
    std::filesystem::path p = folder;
    // A path ending in a separator has an empty filename; its parent is the folder itself, so
    // "dino" and "dino/" both give "dino".
    if (p.filename().empty()) p = p.parent_path();  // "dino/"
    return p.filename().string();
}

// The file's text, or an error "<label>: cannot be read (<why>)".
bool ReadText(const std::filesystem::path& file, const std::string& label, std::string& text, std::string& error) {
    std::string why;
    auto bytes = engine::Files::ReadAll(file, &why, kMaxTextFile);
    if (!bytes) {
        error = label + ": cannot be read (" + why + ")";
        return false;
    }
    text.assign(bytes->begin(), bytes->end());
    return true;
}

// Fills in the page's texture and material. An empty string means success; anything else is the
// error line.
std::string LoadPage(AtlasPage& page, const std::filesystem::path& folder, const std::string& folderName) {
    std::string label = folderName + "/" + page.name, why;
    auto bytes = engine::Files::ReadAll(folder / page.name, &why, kMaxImageFile);
    if (!bytes) return label + ": cannot be read (" + why + ")";
    engine::PngImage image = engine::DecodePng(*bytes, engine::RowOrder::BottomUp);
    if (!image.ok) return label + ": not a usable PNG image (" + image.error + ")";
    auto texture = engine::Texture::Create(image.width, image.height, engine::TextureFormat::RGBA32);
    texture->LoadRawTextureData(image.pixels);
    texture->name = page.name;
    texture->filterMode = page.filter == PageFilter::Nearest ? engine::FilterMode::Point : engine::FilterMode::Bilinear;
    texture->SetWrapMode(page.wrap == PageWrap::Repeat ? engine::TextureWrapMode::Repeat : engine::TextureWrapMode::Clamp);
    texture->Apply();
    // The page keeps the pixels as stored, while its material needs premultiplied ones. Must run
    // before the move below, which empties `texture`.
    std::shared_ptr<engine::Texture> drawn =
        page.premultipliedTexture ? texture : PremultipliedCopy(*texture, {0, 0, float(image.width), float(image.height)});
    page.texture = std::move(texture);
    page.material = std::make_shared<engine::Material>(engine::ShadingMode::Premultiplied, page.name);
    page.material->SetMainTexture(std::move(drawn));
    return {};
}
}  // namespace

LoadResult<std::shared_ptr<Atlas>> LoadAtlas(const std::filesystem::path& folder) {
    using Result = LoadResult<std::shared_ptr<Atlas>>;
    std::string name = FolderName(folder), label = name + "/" + kAtlasFile, text, error;
    if (!ReadText(folder / kAtlasFile, label, text, error)) return Result::Failure(error);
    auto atlas = ReadAtlasJson(text, label);
    if (!atlas) return atlas;
    // Pages are filled in place; if one fails, the whole atlas is dropped, including pages already
    // loaded.
    for (const auto& page : atlas.value->pages)
        if (std::string e = LoadPage(*page, folder, name); !e.empty()) return Result::Failure(e);
    return atlas;
}

LoadResult<CharacterData> LoadCharacter(const std::filesystem::path& folder) {
    using Result = LoadResult<CharacterData>;
    CharacterData character;
    character.name = FolderName(folder);
    auto atlas = LoadAtlas(folder);
    if (!atlas) return Result::Failure(atlas.error);

    std::string label = character.name + "/" + kSkeletonFile, text, error;
    if (!ReadText(folder / kSkeletonFile, label, text, error)) return Result::Failure(error);
    auto data = ReadSkeletonJson(text, atlas.value, label);
    if (!data) return Result::Failure(data.error);
    // A skeleton without a name of its own takes the folder's.
    if (data.value->name.empty()) data.value->name = character.name;

    label = character.name + "/" + kRigFile;
    if (!ReadText(folder / kRigFile, label, text, error)) return Result::Failure(error);
    auto rig = ReadRigJson(text, *data.value, label);
    if (!rig) return Result::Failure(rig.error);

    // Moved only now, because the rig reader above still needed the skeleton data.
    character.skeletonData = std::move(data.value);
    character.rig = std::move(rig.value);
    return Result::Success(std::move(character));
}

}  // namespace skeleton
