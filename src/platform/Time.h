#pragma once
// Game time as the frame loop sees it. Headless runs use a fixed frame duration, so every
// timing in the game is an exact number of frames.

namespace vel {

struct Time {
    float deltaTime = 0.0f;          // scaled duration of this frame
    float unscaledDeltaTime = 0.0f;  // real duration of this frame
    double time = 0.0;               // scaled seconds since start, at the start of this frame
    double unscaledTime = 0.0;       // real seconds since start
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;  // physics step
    long long frameCount = 0;
    bool inFixedStep = false;  // true while physics-step hooks run (deltaTime is then the fixed step)
};

}  // namespace vel
