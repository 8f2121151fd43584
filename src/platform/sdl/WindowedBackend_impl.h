#pragma once
// Inside WindowedBackend: the window, the GL context, the pad and the passes. Only the backend's
// own .cpp files include this; SDL types are named by forward declaration.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/InputMapper.h"
#include "platform/sdl/OverlayPass.h"
#include "platform/sdl/RenderThread.h"
#include "platform/sdl/SceneRenderer.h"
#include "platform/sdl/UiDrawCopy.h"

struct SDL_Window;
struct _SDL_GameController;

namespace vel {

class Engine;
class Screen;
class WindowedBackend;

struct WindowedBackend::Impl {
    explicit Impl(Engine& e);

    struct Pass {
        int layer = 0;
        int order = 0;
        std::unique_ptr<OverlayPass> pass;
        bool opened = false;
    };

    Engine& engine;
    SDL_Window* window = nullptr;
    void* gl = nullptr;  // SDL_GLContext
    bool sdlStarted = false;
    bool imguiStarted = false;
    SceneRenderer renderer;
    RenderThread renderThread;
    // Frames handed to the render thread, and how many of those it has sent to the GPU: once it
    // has, the next frame's world may be copied out of the game while that one is drawn.
    uint64_t framesPosted = 0;
    std::atomic<uint64_t> framesCopied{0};
    UiDrawCopy uiCopy;
    // What the render thread reports of the last frame it drew; read after waiting for it.
    struct Drawn {
        double render = 0.0;
        double ui = 0.0;
        RenderStats stats;
        std::string pictureError;
    } drawn;
    InputMapper mapper;
    std::vector<Pass> passes;
    int nextPassOrder = 0;

    _SDL_GameController* pad = nullptr;
    int32_t padId = -1;

    uint64_t lastFrame = 0;
    bool firstFrame = true;
    long long screenRevision = 0;
    bool closed = false;
    bool minimized = false;
    bool backgrounded = false;
    bool vsyncOn = false;
    bool relativeMouse = false;
    bool cursorShown = true;
    bool f5Pressed = false;
    std::string captureOnQuit;
    int picturesSaved = 0;

    // WindowedBackend_events.cpp
    void pollEvents();
    void handleEvent(const void* sdlEvent);
    void releaseOnly(const void* sdlEvent);
    void pointerAt(uint32_t mouse, int x, int y);
    void samplePad();
    bool openPad(int deviceIndex);
    void closePad();
    void syncPointer();
    void setBackground(bool background);
    void loadPadMappings(const std::string& dataDir);
    void applySettings(bool vsyncAllowed);
    void applyScreen(Screen& screen);
    void reportWindowSize(Screen& screen);
    void openPasses(WindowedBackend& backend);
};

}  // namespace vel
