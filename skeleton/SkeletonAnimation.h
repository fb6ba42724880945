// The scene component that shows an animated skeleton: it owns a skeleton and an
// animation state made from shared skeleton data, advances the state by the game delta in
// Update (then applies it and updates world transforms), and in LateUpdate builds one mesh
// of all slots into the object's MeshFilter and MeshRenderer (added when missing). Not a
// renderer: the engine's render system draws them. Leans on SkeletonMeshBuilder.h.
#pragma once
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/gfx/Mesh.h"
#include "skeleton/AnimationState.h"
#include "skeleton/Skeleton.h"

namespace skeleton {

class SkeletonAnimation : public engine::ComponentOf<SkeletonAnimation> {
public:
    SkeletonAnimation() = default;
    // A copy shows the same skin, attachments and pose, and starts the animation playing
    // on the original's track 0 from its beginning; listeners are not copied.
    SkeletonAnimation(const SkeletonAnimation& other);

    // Set-up: a skeleton in the setup pose (with `initialSkinName` when it is set and
    // exists) and a fresh state; the animation name set so far starts playing. May be
    // called again to start over with other data. Works on templates too.
    void Initialize(std::shared_ptr<SkeletonData> data);
    bool IsValid() const { return skeleton != nullptr; }

    std::string initialSkinName;  // read by Initialize
    bool loop = true;             // how SetAnimationName plays
    float timeScale = 1.0f;       // multiplies the game delta

    Skeleton* GetSkeleton() const { return skeleton.get(); }
    AnimationState* GetState() const { return state.get(); }
    const std::shared_ptr<SkeletonData>& Data() const { return data; }

    // The animation playing on track 0 (empty: none). Setting a name plays it from the
    // start on track 0 (looping when `loop`), unless it is already the one playing;
    // setting the empty name clears track 0. Before Initialize the name is kept for it.
    std::string AnimationName() const;
    void SetAnimationName(const std::string& name);

    // What the frame callbacks do, callable directly (tests, templates).
    void UpdatePose(float delta);  // state update, apply, world transforms
    void BuildMesh();              // mesh and materials into MeshFilter and MeshRenderer
    const std::shared_ptr<engine::Mesh>& GetMesh() const { return mesh; }  // the last built mesh

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void EnsureRenderers();

    std::shared_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
    std::string pendingAnimation;
    std::shared_ptr<engine::Mesh> mesh = std::make_shared<engine::Mesh>();
};

}  // namespace skeleton
