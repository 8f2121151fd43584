#pragma once
// A piece of the windowed game that draws over the 3D view or listens to the window's events:
// the UI and immediate GUI, the minimap, the ad overlay, audio. Passes are registered once, at
// static-init time, and every WindowedBackend makes its own instances when it opens:
//
//   class MinimapPass : public OverlayPass {
//       void drawUi(Engine& engine, ImDrawList& list, int width, int height) override { ... }
//   };
//   VEL_OVERLAY_PASS(MinimapPass, OverlayPass::kLayerMinimap)   // in the pass's .cpp, no semicolon
//
// One frame of the window, in order:
//   1. window events: each goes to the passes top layer first; a pass that returns true from
//      handleEvent keeps it from the passes below and from the game's input
//   2. beforeFrame of every pass (lowest layer first), then the game's frame step
//   3. an ImGui frame: drawUi of every pass into the background draw list, lowest layer first
//   4. on the render thread, while the next frame's steps 1 and 2 run: the 3D view of every
//      camera, the ImGui frame, screenshot (when asked for), swap
// Every call is on the game's thread; the GL context is not current there. GL work of a pass's
// own (a texture upload) goes through gl::onContextThread (RenderThread.h). drawUi gets ImGui's
// display size, the window's size in its own units (the same numbers as Screen and the game's
// GUI rectangles), origin at the top left.
#include <functional>
#include <memory>

struct ImDrawList;

namespace vel {

class Engine;
class WindowedBackend;

// What a pass can reach when the window opens.
struct WindowedContext {
    Engine& engine;
    WindowedBackend& backend;  // frame timings, the renderer
    void* sdlWindow;           // SDL_Window*
    void* glContext;           // SDL_GLContext
};

class OverlayPass {
  public:
    static constexpr int kLayerUi = 100;  // canvases, images, texts, immediate GUI
    static constexpr int kLayerMinimap = 200;
    static constexpr int kLayerAds = 300;  // banner and full-screen ad placeholders
    static constexpr int kLayerDebug = 1000;

    virtual ~OverlayPass() = default;

    // Once the window, GL context and ImGui exist (load textures and fonts, open the audio device).
    virtual void open(WindowedContext& /*context*/) {}
    // Before the window closes, while the context still exists.
    virtual void close() {}
    // One SDL_Event (pass `static_cast<const SDL_Event*>(event)`); true keeps it from the layers
    // below and from the game's input.
    virtual bool handleEvent(Engine& /*engine*/, const void* /*sdlEvent*/) { return false; }
    // Before the game's frame step: write input of your own (an on-screen joystick's axes).
    virtual void beforeFrame(Engine& /*engine*/) {}
    // Inside the frame's ImGui frame: 2D drawing in window pixels.
    virtual void drawUi(Engine& /*engine*/, ImDrawList& /*drawList*/, int /*width*/, int /*height*/) {}
};

using OverlayPassFactory = std::function<std::unique_ptr<OverlayPass>()>;

// Adds a kind of pass to every windowed run; lower layers draw first and hear events last.
// Returns true so it can initialise a static.
bool registerOverlayPass(OverlayPassFactory factory, int layer);

#define VEL_OVERLAY_PASS(Type, layer)                                                                        \
    namespace {                                                                                              \
    [[maybe_unused]] const bool velOverlayRegistered_##Type =                                                \
        ::vel::registerOverlayPass([] { return std::unique_ptr<::vel::OverlayPass>(new Type()); }, (layer)); \
    }

}  // namespace vel
