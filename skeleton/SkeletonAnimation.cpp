// The skeleton animation component.
// Frame work: UpdatePose in Update, BuildMesh in LateUpdate.
#include "skeleton/SkeletonAnimation.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/gfx/Renderers.h"
#include "skeleton/SkeletonMeshBuilder.h"

namespace skeleton {

// Keeps one skeleton and one animation state in step across a frame: the pose step advances the
// state, applies it and then computes world transforms, and the mesh step reads that pose into the
// component's own mesh and hands it to the object's renderers. Skeleton and state are created and
// dropped together, so most methods test just one of the two pointers. The copy constructor keeps
// that pairing and leaves out the mesh, so a copy gets a fresh one from the member's initializer.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& other)
    : ComponentOf(other),
      initialSkinName(other.initialSkinName),
      loop(other.loop),
      timeScale(other.timeScale),
      data(other.data),
      pendingAnimation(other.pendingAnimation) {
    if (!other.skeleton) return;
    skeleton = std::make_unique<Skeleton>(*other.skeleton);
    state = std::make_unique<AnimationState>(data);
    state->timeScale = other.state->timeScale;
    if (auto playing = other.state->GetCurrent(0)) state->SetAnimation(0, playing->GetAnimation(), playing->loop);
}

void SkeletonAnimation::Initialize(std::shared_ptr<SkeletonData> newData) {
    data = std::move(newData);
    skeleton.reset();
    state.reset();
    // Null data leaves the component uninitialized, but the pending animation name survives for a
    // later call.
    if (!data) return;
    skeleton = std::make_unique<Skeleton>(data);
    if (!initialSkinName.empty() && skeleton->SetSkin(initialSkinName)) skeleton->SetSlotsToSetupPose();
    state = std::make_unique<AnimationState>(data);
    if (!pendingAnimation.empty()) state->SetAnimation(0, pendingAnimation, loop);
    // Posing here lets a mesh be built before the first Update.
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
}

std::string SkeletonAnimation::AnimationName() const {
    if (!state) return pendingAnimation;
    auto entry = state->GetCurrent(0);
    return entry ? entry->AnimationName() : std::string();
}

void SkeletonAnimation::SetAnimationName(const std::string& name) {
    pendingAnimation = name;
    if (!state) return;
    if (name.empty()) {
        state->ClearTrack(0);
        return;
    }
    auto entry = state->GetCurrent(0);
    // The comparison is by name only, so changing `loop` and setting the same name again does not
    // affect the running entry.
    if (entry && entry->AnimationName() == name) return;
    state->SetAnimation(0, name, loop);
}

void SkeletonAnimation::UpdatePose(float delta) {
    if (!skeleton) return;
    state->Update(delta * timeScale);
    state->Apply(*skeleton);
    skeleton->UpdateWorldTransform();
}

void SkeletonAnimation::EnsureRenderers() {
    engine::Object& o = GetObject();
    if (!o.GetComponent<engine::MeshFilter>()) o.AddComponent<engine::MeshFilter>();
    if (!o.GetComponent<engine::MeshRenderer>()) o.AddComponent<engine::MeshRenderer>();
}

void SkeletonAnimation::BuildMesh() {
    if (!skeleton) return;
    // BuildMesh can be called without Awake, and the component pointers below are used without a
    // null test.
    EnsureRenderers();
    // A copy of the object shares the original's mesh through its MeshFilter until the
    // first build; from then on each component writes only its own mesh.
    std::vector<std::shared_ptr<engine::Material>> materials;
    BuildSkeletonMesh(*skeleton, *mesh, materials);
    engine::Object& o = GetObject();
    o.GetComponent<engine::MeshFilter>()->mesh = mesh;
    auto* renderer = o.GetComponent<engine::MeshRenderer>();
    // Must stay ahead of the move below, which takes the list's contents.
    renderer->material = materials.empty() ? nullptr : materials.front();
    renderer->materials = std::move(materials);
}

void SkeletonAnimation::Awake() { EnsureRenderers(); }

void SkeletonAnimation::Update() { UpdatePose(GetEngine().Time().deltaTime); }

void SkeletonAnimation::LateUpdate() { BuildMesh(); }

}  // namespace skeleton
