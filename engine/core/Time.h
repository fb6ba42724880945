// Frame time: game time (scaled by timeScale), real time (unscaled), the frame's deltas
// and the frame count. Owned by the Engine; game code reads it through Engine::Current().
#pragma once

namespace engine {

struct FrameTime {
    double time = 0.0;              // game seconds since start (scaled)
    double realTime = 0.0;          // real seconds since start (unscaled)
    float deltaTime = 0.0f;         // this frame's game delta
    float unscaledDeltaTime = 0.0f; // this frame's real delta
    float timeScale = 1.0f;         // 0 pauses game time; real time runs on
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall counts as at most this much game time
    long long frameCount = 0;       // frames begun so far
};

}  // namespace engine
