// The frame order. Every timing in the game leans on it, so it is written down here once:
//
//   1. time advances (scaled by timeScale; frameCount + 1); not at all, for game time, while a
//      system holds it (a full-screen ad covers the game)
//   2. first activations (onStart) of components enabled since the last frame
//   3. physics steps, as many fixed steps as the scaled time allows (none while paused):
//        each step: components' onFixedUpdate, then the systems' physicsStep (simulation and the
//        trigger/collision reports), then first activations of anything spawned there
//   4. systems' beforeFrameStep (input, animation time)
//   5. components' onUpdate                       (frame step)
//   6. routines and delayed calls                  (Scheduler::runFrame)
//   7. components' onLateUpdate                   (after-frame step)
//   8. systems' afterFrameStep (poses, audio)
//   9. components' onGui                          (GUI pass)
//  10. deferred destruction: objects destroyed this frame, and delayed destructions now due
//  11. a pending scene load replaces the scene
//  12. input edges and per-frame device motion are cleared
//
// A component enabled during a frame gets its first activation at step 2 or 3 of a later pass
// and its first frame step after that, never in the step that spawned it.
#include "platform/Engine.h"

namespace vel {

namespace {
constexpr int kMaxPhysicsStepsPerFrame = 8;  // a long hitch slows the game down rather than spiralling
}

void Engine::runFrame(float deltaTime) {
    if (deltaTime < 0.0f) deltaTime = config_.frameTime;
    time_.unscaledDeltaTime = deltaTime;
    bool held = false;
    forEachSystem([&](EngineSystem& s) { held = held || s.holdsGameTime(); });
    time_.deltaTime = held ? 0.0f : deltaTime * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.unscaledTime += deltaTime;
    time_.frameCount += 1;

    flushStarts();

    physicsAccumulator_ += time_.deltaTime;
    const float frameDelta = time_.deltaTime;
    const float fixed = time_.fixedDeltaTime;
    int steps = 0;
    while (fixed > 0.0f && physicsAccumulator_ + 1e-6 >= fixed) {
        physicsAccumulator_ -= fixed;
        if (++steps > kMaxPhysicsStepsPerFrame) {
            physicsAccumulator_ = 0.0;
            break;
        }
        time_.inFixedStep = true;
        time_.deltaTime = fixed;
        runHookList(kFixedList);
        forEachSystem([&](EngineSystem& s) { s.physicsStep(fixed); });
        time_.inFixedStep = false;
        time_.deltaTime = frameDelta;
        flushStarts();
    }

    forEachSystem([&](EngineSystem& s) { s.beforeFrameStep(time_.deltaTime); });
    runHookList(kUpdateList);
    scheduler_.runFrame();
    runHookList(kLateList);
    forEachSystem([&](EngineSystem& s) { s.afterFrameStep(time_.deltaTime); });
    runHookList(kGuiList);

    processDestruction();
    compactHookLists();
    applyPendingScene();
    input_.endFrame();
}

void Engine::runFrames(int count) {
    for (int i = 0; i < count; ++i) runFrame();
}

void Engine::runSeconds(double seconds) {
    const double end = time_.unscaledTime + seconds - 1e-6;
    while (time_.unscaledTime < end) runFrame();
}

}  // namespace vel
