// Fuzzes the character template readers: the input is three texts separated by NUL
// bytes (atlas description, skeleton, rig settings), read in order as the loader does.
// Every refusal must say why; an accepted skeleton must survive building a pose.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "skeleton/AtlasJson.h"
#include "skeleton/CharacterRig.h"
#include "skeleton/Skeleton.h"
#include "skeleton/SkeletonJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view all(reinterpret_cast<const char*>(data), size);
    std::string_view parts[3];
    for (int i = 0; i < 3; ++i) {
        size_t cut = all.find('\0');
        parts[i] = all.substr(0, cut);
        all = cut == std::string_view::npos ? std::string_view{} : all.substr(cut + 1);
    }
    auto atlas = skeleton::ReadAtlasJson(parts[0], "fuzz/atlas.json");
    if (!atlas && atlas.error.empty()) std::abort();
    auto data_ = skeleton::ReadSkeletonJson(parts[1], atlas ? atlas.value : nullptr, "fuzz/skeleton.json");
    if (!data_) {
        if (data_.error.empty()) std::abort();
        return 0;
    }
    skeleton::Skeleton pose(data_.value);
    pose.UpdateWorldTransform();
    auto rig = skeleton::ReadRigJson(parts[2], *data_.value, "fuzz/rig.json");
    if (!rig && rig.error.empty()) std::abort();
    return 0;
}
