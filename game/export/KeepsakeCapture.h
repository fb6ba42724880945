// Catching what a keepsake shows, on the main thread, from a copy of the character's
// skeleton (so the scene's own character is never moved): one animation loop at a fixed
// frame rate, a few poses per frame within a time budget so the game keeps its frame
// rate (LoopCatcher), or the setup pose with a given skin (CaptureSetupPose).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/gfx/Color.h"
#include "game/export/PoseCapture.h"
#include "skeleton/Animation.h"
#include "skeleton/Skin.h"

namespace Quillby::Sketchory {

// One loop of poses and the textures they draw with.
struct LoopCapture {
    std::vector<CapturedPose> poses;
    std::shared_ptr<TextureCopies> textures = std::make_shared<TextureCopies>();
    int framesPerSecond = 20;
};

class LoopCatcher {
public:
    // Loops longer than this are cut (a file a parent can still share).
    static constexpr float kLongestSeconds = 10.0f;

    // The loop of `animationName` (when the skeleton's data has it, else its first
    // animation) as `skeleton` shows it now (skin, colours), carried by `toWorld`; null
    // when there is no animation to play. `seconds` > 0 plays the loop for that long
    // (repeating it) instead of once.
    static std::unique_ptr<LoopCatcher> Begin(const skeleton::Skeleton& skeleton, const std::string& animationName,
                                              const glm::mat4& toWorld, int framesPerSecond, float seconds = 0);

    // Catches poses until all are caught or `budgetMilliseconds` has passed (at least one
    // pose per call); true once every pose is caught.
    bool CatchSome(double budgetMilliseconds);
    int Caught() const { return int(capture.poses.size()); }
    int Total() const { return total; }
    const std::string& AnimationName() const { return animation->name; }
    LoopCapture Take() { return std::move(capture); }

private:
    LoopCatcher(const skeleton::Skeleton& skeleton, const skeleton::Animation& animation, const glm::mat4& toWorld,
                int framesPerSecond, float seconds);
    skeleton::Skeleton copy;
    const skeleton::Animation* animation;
    glm::mat4 toWorld;
    int total = 0;
    LoopCapture capture;
};

// The setup pose of `skeleton` wearing `skin` (null: the skin it wears), on a copy.
CapturedPose CaptureSetupPose(const skeleton::Skeleton& skeleton, const std::shared_ptr<skeleton::Skin>& skin,
                              const glm::mat4& toWorld, TextureCopies& textures);

}  // namespace Quillby::Sketchory
