/*
 * Samples skeleton poses into plain data without touching the skeleton passed in. For a loop,
 * Begin picks the animation and fixes the number of poses, repeated CatchSome calls append them
 * until it returns true, and Take then moves the result out, so it comes last. The catcher holds a
 * plain pointer to the animation, so the skeleton's data must outlive the catching.
 */
#include "game/export/KeepsakeCapture.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Quillby::Sketchory {

LoopCatcher::LoopCatcher(const skeleton::Skeleton& skeleton, const skeleton::Animation& animation, const glm::mat4& toWorld,
                         int framesPerSecond, float seconds)
    : copy(skeleton), animation(&animation), toWorld(toWorld) {
    capture.framesPerSecond = std::max(1, framesPerSecond);
    // The cap applies to a requested length and to the animation's own. Two seconds at 20 frames
    // per second give 40 poses, at times 0 to 1.95.
    seconds = std::min(seconds > 0 ? seconds : animation.duration, kLongestSeconds);
    // A loop's last frame is the one before it starts again.
    total = std::max(1, int(std::lround(seconds * float(capture.framesPerSecond))));
    capture.poses.reserve(size_t(total));
}

std::unique_ptr<LoopCatcher> LoopCatcher::Begin(const skeleton::Skeleton& skeleton, const std::string& animationName,
                                                const glm::mat4& toWorld, int framesPerSecond, float seconds) {
    const skeleton::SkeletonData& data = skeleton.Data();
    const skeleton::Animation* animation = animationName.empty() ? nullptr : data.FindAnimation(animationName);
    if (!animation && !data.animations.empty()) animation = data.animations.front().get();
    if (!animation) return nullptr;
    // The constructor is private, so make_unique could not reach it.
    return std::unique_ptr<LoopCatcher>(new LoopCatcher(skeleton, *animation, toWorld, framesPerSecond, seconds));
}

bool LoopCatcher::CatchSome(double budgetMilliseconds) {
    const auto start = std::chrono::steady_clock::now();
    while (Caught() < total) {
        // The time comes from the number of poses already caught, so catching resumes exactly
        // where the last call stopped and no rounding error adds up.
        float time = float(Caught()) / float(capture.framesPerSecond);
        // Wraps when the loop is longer than the animation: pose 50 at 20 frames per second is 2.5
        // s, which is 0.5 s into a 2 s animation. A zero duration would make fmod return NaN.
        if (animation->duration > 0) time = std::fmod(time, animation->duration);
        // Starting from the setup pose keeps values of the previous sample from leaking into parts
        // this animation does not move. The world transforms come last, as CapturePose reads them.
        copy.SetToSetupPose();
        animation->Apply(copy, time);
        copy.UpdateWorldTransform();
        capture.poses.push_back(CapturePose(copy, toWorld, *capture.textures));
        // Measured after the pose is stored, so even a zero budget makes progress.
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
        if (spent.count() >= budgetMilliseconds) break;
    }
    return Caught() >= total;
}

CapturedPose CaptureSetupPose(const skeleton::Skeleton& skeleton, const std::shared_ptr<skeleton::Skin>& skin,
                              const glm::mat4& toWorld, TextureCopies& textures) {
    skeleton::Skeleton copy(skeleton);
    // The skin goes on before the reset, so the setup pose is applied with it in place.
    if (skin) copy.SetSkin(skin);
    copy.SetToSetupPose();
    copy.UpdateWorldTransform();
    return CapturePose(copy, toWorld, textures);
}

}  // namespace Quillby::Sketchory
