#include "app/scenes/OverlayPictures.h"

#include <filesystem>
#include <map>
#include <vector>

#include "engine/gfx/Texture.h"

namespace app {
namespace {

struct Kept {
    TexturePtr texture;     // null: the file gave no picture last time
    uint64_t applied = 0;   // its UpdateCount when handed out
};

struct Keep {
    std::map<std::string, std::vector<Kept>> byFile;  // in the order of the takes of one build
    std::map<std::string, size_t> taken;              // takes of each file in the current build
    bool building = false;
};

Keep& TheKeep() {
    static Keep keep;
    return keep;
}

// Untouched since it was handed out, and its holders of the last build are gone.
bool Reusable(const Kept& k) { return k.texture && k.texture.use_count() == 1 && k.texture->UpdateCount() == k.applied; }

void AsFresh(engine::Texture& t, const std::string& relative) {
    static const engine::Texture fresh;
    t.name = std::filesystem::path(relative + ".png").stem().string();  // as the decoded picture is named
    t.filterMode = fresh.filterMode;
    t.wrapModeU = fresh.wrapModeU;
    t.wrapModeV = fresh.wrapModeV;
    t.wrapModeW = fresh.wrapModeW;
    t.anisoLevel = fresh.anisoLevel;
}

}  // namespace

void BeginOverlayPictures() {
    TheKeep().taken.clear();
    TheKeep().building = true;
}

void EndOverlayPictures() { TheKeep().building = false; }

TexturePtr OverlayPicture(const std::string& relative) {
    Keep& keep = TheKeep();
    if (!keep.building) return LoadPicture(relative);
    std::vector<Kept>& takes = keep.byFile[relative];
    const size_t n = keep.taken[relative]++;
    if (n < takes.size() && Reusable(takes[n])) {
        AsFresh(*takes[n].texture, relative);
        return takes[n].texture;
    }
    TexturePtr t = LoadPicture(relative);
    const Kept kept{t, t ? t->UpdateCount() : 0};
    if (n < takes.size()) takes[n] = kept;
    else takes.push_back(kept);
    return t;
}

bool OverlayPicturesKept() { return !TheKeep().byFile.empty(); }

void ReleaseOverlayPictures() { TheKeep() = Keep{}; }

}  // namespace app
