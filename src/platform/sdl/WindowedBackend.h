#pragma once
// The game in a window: an SDL2 window with an OpenGL 3.3 core context, keyboard, mouse and
// gamepad into the engine's Input, the world drawn by SceneRenderer, then the overlay passes
// (OverlayPass.h) through Dear ImGui.
//
//  - open, then frame() as often as you like (or run()), then close (the destructor closes too).
//  - Frame time is the real time since the last frame, clamped to kMaxFrameTime so a hitch slows
//    the game rather than letting it jump.
//  - F5 toggles full screen (the desktop's resolution) and a 1280 x 720 window, unless the game
//    answered the key itself in that frame by changing Screen.
//  - While the game holds Input::pointerLocked the mouse is in relative mode; Escape (or the key
//    bound to pause) frees it.
//  - Losing focus or being minimised is the application pausing (Engine::setApplicationPaused)
//    and lowers the sound (Settings::setBackgrounded) until the window is back.
//  - Keys go in by position; the player's settings (keys, steering, look, vsync) apply each frame.
//  - Gamepads through SDL's game controller API: its own mappings, SDL_GAMECONTROLLERCONFIG and
//    gamecontrollerdb.txt in the data folder; plugged in and out while the game runs.
#include <functional>
#include <memory>
#include <string>

#include "platform/sdl/SceneRenderer.h"

namespace vel {

class Engine;
class OverlayPass;

struct WindowedConfig {
    int width = 1280;
    int height = 720;
    bool vsync = true;  // allowed; the player's setting switches it within that
    // Where the player's files live (the progress store's folder): gamecontrollerdb.txt is read
    // from here when present.
    std::string dataDir;
    std::string title = "Velmora";
    // Waits for the GPU after each phase so FrameTimings split the frame truthfully (benchmarks).
    bool finishEachPhase = false;
    // Make instances of the registered overlay passes (off in benchmarks that add their own).
    bool registeredPasses = true;
};

// Where the last frame's time went, in milliseconds. Events, logic and prepare are this frame's,
// on the game's thread; render and ui are the render thread's for the frame before, which it drew
// while this one's events and logic ran.
struct FrameTimings {
    double events = 0.0;   // window events and input
    double logic = 0.0;    // the game's frame step
    double prepare = 0.0;  // copying the frame for the render thread, the passes' 2D drawing
    double render = 0.0;   // the cameras' 3D views
    double ui = 0.0;       // the 2D drawing through ImGui
    double total = 0.0;    // the whole call, with any wait for the render thread
};

class WindowedBackend {
  public:
    static constexpr float kMaxFrameTime = 0.1f;

    explicit WindowedBackend(Engine& engine, WindowedConfig config = {});
    ~WindowedBackend();
    WindowedBackend(const WindowedBackend&) = delete;
    WindowedBackend& operator=(const WindowedBackend&) = delete;

    // Opens the window; on failure returns false with the reason in `error`.
    bool open(std::string& error);
    void close();
    // Adds a pass of your own (tests, benchmarks); registered passes are added by open().
    void addPass(std::unique_ptr<OverlayPass> pass, int layer);

    // One frame of `deltaTime` seconds (measured when negative). False once the player closed the
    // window or the game asked to quit.
    bool frame(float deltaTime = -1.0f);
    // Saves the next frame as a PNG before it is shown. False (with the reason) if it cannot be written.
    void captureNextFrame(std::string path) { capturePath_ = std::move(path); }
    bool captureFailed() const { return !captureError_.empty(); }
    const std::string& captureError() const { return captureError_; }

    // Frames until the window closes or `frames` frames have run (no limit when negative); saves the
    // last frame to `screenshot` when given. Returns the process exit code.
    int run(int frames, const std::string& screenshot);

    const FrameTimings& lastTimings() const { return timings_; }
    // What the render thread drew in the last frame it finished.
    const RenderStats& lastRenderStats() const { return stats_; }
    // Runs `job` where the GL context is current and waits for it (benchmarks drawing on their own).
    void onRenderThread(const std::function<void()>& job);
    Engine& engine() { return engine_; }

  private:
    struct Impl;
    Engine& engine_;
    WindowedConfig config_;
    std::unique_ptr<Impl> impl_;
    FrameTimings timings_;
    RenderStats stats_;
    std::string capturePath_;
    std::string captureError_;
};

}  // namespace vel
