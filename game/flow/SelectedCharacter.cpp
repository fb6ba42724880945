// The chosen-character holder: registration, music, the category table and the body-part
// pictures cut from the character's atlas.
#include "game/flow/SelectedCharacter.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/gfx/Renderers.h"
#include "game/flow/CharacterTemplates.h"
#include "game/flow/ServiceManager.h"
#include "game/painting/PathUtil.h"
#include "game/skin/changeSpineTextures.h"
#include "skeleton/Attachment.h"
#include "skeleton/RegionTextures.h"

namespace Quillby::Sketchory {
namespace {
// Holds the picked character between scenes and prepares its pictures for painting. The first
// holder to be enabled registers with the service object, survives scene loads and listens for
// them; a later one clears the registered holder's character and destroys itself. LoadTextures
// handles a pick: it cuts the pictures, completes the record path from the last one and decides
// between the chooser canvas and the painting scene. The position of a name in this table is the
// category number that panelindex holds.
constexpr const char* kCategories[] = {"Insects", "Fantasy", "Pets", "Sea_Animals", "Wild_Animals", "Farm_Animals",
                                       "Aliens",  "Toys",    "Transport", "Robots", "Alphabets", "Numbers"};
}

void SelectedCharacter::OnEnable() {
    ServiceManager* services = ServiceManager::instance();
    if (!services) return;
    SelectedCharacter* registered = services->selectedCharacter.Get();
    // A second holder returns before it joins the scene events, so it has no listener ids for
    // OnDisable to leave.
    if (registered && registered != this) {
        if (changeSpineTextures* c = registered->CurrentCharacter.Get()) GetEngine().Destroy(&c->GetObject());
        registered->CurrentCharacter.Reset();
        GetEngine().Destroy(&GetObject());
        return;
    }
    services->selectedCharacter.Reset(this);
    CharacterTemplates::ReleaseUnreferenced();
    GetEngine().DontDestroyOnLoad(&GetObject());
    engine::SceneManager& scenes = GetEngine().Scenes();
    if (!loadedListener)
        loadedListener = scenes.sceneLoaded.Join([this](engine::Scene& s, engine::LoadSceneMode m) { OnSceneLoaded(s, m); });
    if (!unloadedListener) unloadedListener = scenes.sceneUnloaded.Join([this](engine::Scene& s) { OnSceneUnloaded(s); });
}

void SelectedCharacter::OnDisable() {
    engine::SceneManager& scenes = GetEngine().Scenes();
    if (loadedListener) scenes.sceneLoaded.Leave(loadedListener);
    if (unloadedListener) scenes.sceneUnloaded.Leave(unloadedListener);
    loadedListener = unloadedListener = 0;
}

void SelectedCharacter::PlayCharAudio(std::shared_ptr<engine::AudioClip> charAudio, bool isLoop, float volume) {
    if (!BgAudioSource) return;
    BgAudioSource->SetVolume(volume);
    BgAudioSource->SetLoop(isLoop);
    BgAudioSource->SetClip(std::move(charAudio));
    // Done last, so that the saved music setting decides whether the new clip plays, with its
    // volume and looping already in place.
    ControlBGMusic();
}

void SelectedCharacter::ControlBGMusic() {
    if (!BgAudioSource) return;
    if (GetEngine().Prefs().GetInt("MusicState", 0) == 1) BgAudioSource->Stop();
    else BgAudioSource->Play();
}

int SelectedCharacter::CategoryName(const std::string& category) {
    for (int i = 0; i < int(std::size(kCategories)); ++i) {
        // A part of the text is enough, and the first match in table order wins: "My_Pets" gives
        // 2.
        if (category.find(kCategories[i]) != std::string::npos) {
            panelindex = i;
            return i;
        }
    }
    return panelindex;
}

void SelectedCharacter::BuildImages() {
    changeSpineTextures* c = CurrentCharacter.Get();
    images.clear();
    NumberOfImages = 0;
    if (!c) return;
    if (c->sourceMaterial && c->sourceMaterial->MainTexture()) {
        // Several materials on the renderer are cut down to the source material alone; a renderer
        // with one material is left as it is.
        if (auto* r = c->GetObject().GetComponent<engine::MeshRenderer>(); r && r->materials.size() > 1) {
            engine::Log::Info("Materials Length is greater than 1");
            r->materials = {c->sourceMaterial};
            r->material = c->sourceMaterial;
        }
    }
    NumberOfImages = int(c->slotBodyParts.size());
    // One entry per body part, null at first, so that images keeps the indexes of slotBodyParts
    // even when a part is skipped below.
    images.assign(size_t(NumberOfImages), nullptr);
    auto* anim = c->GetObject().GetComponent<skeleton::SkeletonAnimation>();
    if (!anim || !anim->GetSkeleton()) return;
    const skeleton::SkeletonData& data = anim->GetSkeleton()->Data();
    std::shared_ptr<skeleton::Skin> skin;
    for (const auto& s : data.skins)
        if (s && s->name != "default") {
            skin = s;
            break;
        }
    if (!skin) skin = data.DefaultSkin();
    if (!skin) return;
    for (int i = 0; i < NumberOfImages; ++i) {
        const SlotBodyPart& part = c->slotBodyParts[size_t(i)];
        if (part.key.empty() || part.slot.empty()) continue;
        int s = data.FindSlotIndex(part.slot);
        auto attachment = s >= 0 ? skin->GetAttachment(s, part.key) : nullptr;
        if (!attachment || !attachment->region) continue;
        auto picture = skeleton::ToTexture(*attachment->region);
        if (!picture) continue;
        picture->name = part.key;
        images[size_t(i)] = std::move(picture);
    }
}

void SelectedCharacter::LoadTextures() {
    BuildImages();
    changeSpineTextures* c = CurrentCharacter.Get();
    if (!c) return;
    // Appends in place, so this must run once per chosen character: a path "Cat/" with a last
    // picture named "tail" becomes "Cat/tail.dat". Nothing is appended when the last part has no
    // picture.
    if (!images.empty() && images.back()) c->CharacterPresetPath += images.back()->name + ".dat";
    ServiceManager* services = ServiceManager::instance();
    std::error_code ec;
    // A save still being written could look like a missing file, so it is waited for before the
    // test.
    PathUtil::WaitForPendingWrite(c->CharacterPresetPath);
    // The marker is the last body part's record, named after its key; a file named after
    // its slot counts as well (readers try the key first, then the slot).
    bool paintedBefore = !images.empty() && images.back() &&
                         (std::filesystem::exists(c->CharacterPresetPath, ec) ||
                          std::filesystem::exists(c->DrawingRecordPath(NumberOfImages - 1), ec));
    // With isNext set the chooser is passed over even for a character painted before.
    if (paintedBefore && !(services && services->isNext)) OpenDrawOrAnimateCanvas();
    else StartDrawingScene();
}

}  // namespace Quillby::Sketchory
