// The window's frame: events -> game step -> copy of the frame -> (render thread) 3D -> overlays
// -> picture -> swap. The render thread draws frame N while this thread runs the events and game
// step of frame N+1; it owns the GL context from open to close. Event translation lives in
// WindowedBackend_events.cpp.
#include "platform/sdl/WindowedBackend.h"

// Has to come before glcorearb.h: only with this macro does that header declare the GL functions
// themselves, and the render jobs below call them directly.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <chrono>

#include "platform/Engine.h"
#include "platform/KeyBindings.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/render/Screen.h"
#include "platform/sdl/OverlayRegistry.h"
#include "platform/sdl/RenderThread.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/WindowedBackend_impl.h"

namespace vel {

namespace {

using Clock = std::chrono::steady_clock;

// Moves `mark` on to now as it reads it, so calls on the same mark time neighbouring phases with
// no gap between them.
double millisecondsSince(Clock::time_point& mark) {
    const Clock::time_point now = Clock::now();
    const double ms = std::chrono::duration<double, std::milli>(now - mark).count();
    mark = now;
    return ms;
}

}  // namespace

WindowedBackend::WindowedBackend(Engine& engine, WindowedConfig config)
    : engine_(engine), config_(std::move(config)), impl_(std::make_unique<Impl>(engine)) {}

// Stands in this file because unique_ptr needs the complete Impl to delete it. After an explicit
// close() the teardown runs again, which is why close() resets its flags and pointers as it goes.
WindowedBackend::~WindowedBackend() {
    close();
}

void WindowedBackend::onRenderThread(const std::function<void()>& job) {
    impl_->renderThread.call(job);
}

// The sort is stable and the new pass starts at the back, so passes of one layer keep the order
// they were added in: layers 0 and 10 plus a new 0 give 0, new 0, 10. Before the window exists a
// pass just waits for open(); afterwards it is opened at once.
void WindowedBackend::addPass(std::unique_ptr<OverlayPass> pass, int layer) {
    Impl& m = *impl_;
    m.passes.push_back({layer, m.nextPassOrder++, std::move(pass), false});
    std::stable_sort(m.passes.begin(), m.passes.end(),
                     [](const Impl::Pass& a, const Impl::Pass& b) { return a.layer < b.layer; });
    if (m.window) m.openPasses(*this);
}

// Builds up in the order the parts depend on each other: SDL, window, context, render thread,
// ImGui, renderer, passes. Once SDL runs, a failure goes through close(), which takes down
// whatever was reached and also drops passes given to addPass earlier.
bool WindowedBackend::open(std::string& error) {
    Impl& m = *impl_;
    if (m.window) return true;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    m.sdlStarted = true;
    m.loadPadMappings(config_.dataDir);
    // Codes here are scancodes, that is key positions, and the name comes from the current layout:
    // the key right of Tab reads Q on QWERTY and A on AZERTY.
    KeyBindings::setKeyNamer([](int code) {
        const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(code));
        return key == SDLK_UNKNOWN ? std::string() : std::string(SDL_GetKeyName(key));
    });
    // SDL reads these attributes while creating the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    m.window =
        SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, config_.width,
                         config_.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m.window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        close();
        return false;
    }
    m.gl = SDL_GL_CreateContext(m.window);
    if (!m.gl) {
        error = std::string("cannot get an OpenGL 3.3 core context: ") + SDL_GetError();
        close();
        return false;
    }
    // From here on the context is current on the render thread alone.
    SDL_GL_MakeCurrent(m.window, nullptr);
    SDL_Window* window = m.window;
    void* context = m.gl;
    // A context can be current on one thread at a time, hence the release just above. The job
    // holds copies of the two pointers, not references to locals of open().
    m.renderThread.start([window, context] { SDL_GL_MakeCurrent(window, context); });
    gl::setContextThread(&m.renderThread);
    m.vsyncOn = config_.vsync && Settings::of(engine_).vsync();
    std::string version;
    // The swap interval belongs to the current context, so it can only be set over there. call()
    // waits for the job, which lets it write to locals by reference.
    m.renderThread.call([&] {
        SDL_GL_SetSwapInterval(m.vsyncOn ? 1 : 0);
        version = std::string(reinterpret_cast<const char*>(glGetString(GL_VERSION))) + " on " +
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    });
    const char* driver = SDL_GetCurrentVideoDriver();
    Log::info("Window: OpenGL " + version + ", video driver " + (driver ? driver : "unknown"));

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the game keeps no files of its own
    io.LogFilename = nullptr;
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(m.window, m.gl);
    bool opened = false;
    m.renderThread.call([&] {
        // Made here, so ImGui's NewFrame on the game's thread finds nothing left to build.
        ImGui_ImplOpenGL3_Init("#version 330 core");
        ImGui_ImplOpenGL3_CreateDeviceObjects();
        opened = m.renderer.open(error);
    });
    // Set before the result is looked at, so that close() also shuts ImGui down when the renderer
    // failed to open.
    m.imguiStarted = true;
    if (!opened) {
        close();
        return false;
    }
    // The first controller that opens is used; one pad at a time feeds the game.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i) && m.openPad(i)) break;

    Screen& screen = Screen::of(engine_);
    // SDL gives a refresh rate of 0 when it does not know it, and 60 is reported instead.
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(0, &desktop) == 0)
        screen.setDisplayResolution(
            {desktop.w, desktop.h, desktop.refresh_rate > 0 ? desktop.refresh_rate : 60});
    if (screen.revision() > 0) m.applyScreen(screen);  // the game asked for a mode before the window existed
    m.screenRevision = screen.revision();
    m.reportWindowSize(screen);

    // These join behind the passes from addPass, so within one layer the added ones stay first
    // after the stable sort.
    if (config_.registeredPasses)
        for (const RegisteredPass& r : registeredPasses())
            m.passes.push_back({r.layer, m.nextPassOrder++, r.factory(), false});
    std::stable_sort(m.passes.begin(), m.passes.end(),
                     [](const Impl::Pass& a, const Impl::Pass& b) { return a.layer < b.layer; });
    m.openPasses(*this);
    m.lastFrame = SDL_GetPerformanceCounter();
    m.firstFrame = true;
    return true;
}

// Undoes open() from the top down. Passes close first, while the GL context, the render thread and
// ImGui still exist; SDL itself goes last.
void WindowedBackend::close() {
    Impl& m = *impl_;
    m.renderThread.wait();
    for (auto& p : m.passes)
        if (p.opened) p.pass->close(), p.opened = false;
    m.passes.clear();
    // Freeing GL objects needs the context current, so this part runs on the render thread before
    // it is stopped.
    m.renderThread.call([&] {
        m.renderer.close();
        if (m.imguiStarted) ImGui_ImplOpenGL3_Shutdown();
    });
    if (m.imguiStarted) {
        m.uiCopy.release();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        m.imguiStarted = false;
    }
    gl::setContextThread(nullptr);
    // The thread lets go of the context as its last job, so that this thread can delete it below.
    m.renderThread.stop([] {
        SDL_GL_MakeCurrent(SDL_GL_GetCurrentWindow(), nullptr);
        SDL_TLSCleanup();  // SDL keeps the current context per thread; it frees that only for its own threads
    });
    m.closePad();
    // The key namer calls into SDL and must not outlive it.
    KeyBindings::setKeyNamer(nullptr);
    if (m.relativeMouse) SDL_SetRelativeMouseMode(SDL_FALSE), m.relativeMouse = false;
    if (m.gl) SDL_GL_DeleteContext(m.gl), m.gl = nullptr;
    if (m.window) SDL_DestroyWindow(m.window), m.window = nullptr;
    if (m.sdlStarted) SDL_Quit(), m.sdlStarted = false;
}

bool WindowedBackend::frame(float deltaTime) {
    Impl& m = *impl_;
    if (!m.window) return false;
    Clock::time_point mark = Clock::now();
    const Clock::time_point start = mark;

    m.pollEvents();
    if (m.closed) return false;
    const Uint64 now = SDL_GetPerformanceCounter();
    float dt = deltaTime;
    // Only a measured time is clamped: a hitch of 0.25 s becomes 0.1 s, while a `deltaTime` given
    // by the caller is used as it is. The first frame has nothing to measure from and counts as
    // 1/60 s.
    if (dt < 0.0f) {
        dt = m.firstFrame
                 ? 1.0f / 60.0f
                 : static_cast<float>(now - m.lastFrame) / static_cast<float>(SDL_GetPerformanceFrequency());
        dt = std::clamp(dt, 0.0f, kMaxFrameTime);
    }
    m.lastFrame = now;
    m.firstFrame = false;
    m.samplePad();
    m.applySettings(config_.vsync);
    // Comes after the events, the stick sample and the settings, so the mapper closes the frame
    // with all of this frame's input and the current controls.
    m.mapper.finishFrame(dt);
    for (auto& p : m.passes) p.pass->beforeFrame(engine_);
    timings_.events = millisecondsSince(mark);

    Screen& screen = Screen::of(engine_);
    // Taken before the game step: if the revision has moved afterwards, the game changed the
    // screen itself and F5 is left alone.
    const long long revisionBefore = screen.revision();
    engine_.runFrame(dt);
    if (m.f5Pressed && screen.revision() == revisionBefore) {
        // Nobody in the game answered F5 this frame: toggle full screen ourselves.
        if (screen.fullScreen())
            screen.setResolution(Screen::kDefaultWidth, Screen::kDefaultHeight, false);
        else
            screen.setResolution(screen.currentResolution().width, screen.currentResolution().height, true);
    }
    // Cleared whether or not it was acted on, so a press counts for one game step.
    m.f5Pressed = false;
    // Catches changes made by the game and by the F5 toggle alike, and applies them to the window
    // once per frame.
    if (screen.revision() != m.screenRevision) {
        m.applyScreen(screen);
        m.screenRevision = screen.revision();
    }
    m.reportWindowSize(screen);
    m.syncPointer();
    const bool quitting = engine_.quitRequested();
    // The quitting frame is still drawn, so it can be the picture run() promised, unless a capture
    // is already due.
    if (quitting && capturePath_.empty() && !m.captureOnQuit.empty()) capturePath_ = m.captureOnQuit;
    timings_.logic = millisecondsSince(mark);

    // A minimised window skips drawing, but a requested picture is still drawn and saved. The wait
    // makes `drawn` readable here.
    if (m.minimized && capturePath_.empty()) {
        m.renderThread.wait();
        SDL_Delay(10);  // nothing to show; do not spin
        timings_.render = m.drawn.render;
        timings_.ui = m.drawn.ui;
        stats_ = m.drawn.stats;
        timings_.total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        return !quitting;
    }

    // Once the render thread has sent the last frame's world to the GPU, this frame's world is
    // copied out of the game while the last one is still being drawn.
    for (uint64_t copied = m.framesCopied.load(); copied < m.framesPosted; copied = m.framesCopied.load())
        m.framesCopied.wait(copied);
    // Restarted so that the wait above counts in `total` and not in `prepare`.
    mark = Clock::now();
    int drawableW = 0, drawableH = 0;
    SDL_GL_GetDrawableSize(m.window, &drawableW, &drawableH);
    m.renderer.prepareFrame(engine_, drawableW, drawableH);
    timings_.prepare = millisecondsSince(mark);

    // The render thread is done with the last frame: what it drew can be read, and the UI copy
    // (which it drew from) can take this one.
    m.renderThread.wait();
    mark = Clock::now();
    timings_.render = m.drawn.render;
    timings_.ui = m.drawn.ui;
    stats_ = m.drawn.stats;

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    // Ascending layers draw into one list, so higher layers end up on top. Events are offered the
    // other way round, top layer first.
    for (auto& p : m.passes)
        p.pass->drawUi(engine_, *list, static_cast<int>(display.x), static_cast<int>(display.y));
    ImGui::Render();
    // ImGui reuses its draw data from the next NewFrame on, while the render thread may still be
    // drawing this frame; it therefore draws from a copy.
    m.uiCopy.take(*ImGui::GetDrawData());
    timings_.prepare += millisecondsSince(mark);

    // A moved-from string has no promised content; clearing it keeps the next frame from taking a
    // picture too.
    const std::string picture = std::move(capturePath_);
    capturePath_.clear();
    const bool finish = config_.finishEachPhase;
    // Makes the next frame() wait for this one's copy: with 5 posted and 4 copied, it sleeps on
    // the value 4 until the callback below raises it to 5.
    ++m.framesPosted;
    // The job outlives this call, so everything but the Impl is captured by value.
    m.renderThread.post([&m, drawableW, drawableH, picture, finish] {
        Clock::time_point phase = Clock::now();
        // The renderer has to run this callback once per frame; without it the next frame() would
        // wait forever.
        m.renderer.drawFrame([&m] {
            m.framesCopied.fetch_add(1);
            m.framesCopied.notify_all();
        });
        // GL only queues commands, so without finishing here the time covers little more than
        // handing them over.
        if (finish) glFinish();
        m.drawn.render = millisecondsSince(phase);
        glViewport(0, 0, drawableW, drawableH);
        if (ImDrawData* ui = m.uiCopy.data()) ImGui_ImplOpenGL3_RenderDrawData(ui);
        if (finish) glFinish();
        m.drawn.ui = millisecondsSince(phase);
        m.drawn.stats = m.renderer.stats();
        // Read before the swap, since the back buffer's content is undefined after it.
        if (!picture.empty()) {
            std::string error;
            if (!screenshot::saveBackBuffer(picture, drawableW, drawableH, error))
                m.drawn.pictureError = error;
            else
                Log::info("Saved the picture " + picture), ++m.picturesSaved;
        }
        // With vsync on this may block, but on the render thread; the game's thread feels it only
        // in its next wait.
        SDL_GL_SwapWindow(m.window);
    });
    if (!picture.empty()) {
        // Whoever asked for the picture finds it written (or the reason why not) when this returns.
        m.renderThread.wait();
        // Kept from then on, even if a later picture succeeds, so run() can turn it into its exit
        // code.
        if (!m.drawn.pictureError.empty()) captureError_ = m.drawn.pictureError;
        m.drawn.pictureError.clear();
    }
    timings_.total = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    return !quitting;
}

int WindowedBackend::run(int frames, const std::string& screenshot) {
    std::string error;
    if (!open(error)) {
        Log::error("velmora: " + error);
        return 1;
    }
    // The picture is of frame N, or of the frame in which the game quits if that comes first.
    impl_->captureOnQuit = screenshot;
    for (int i = 0; frames < 0 || i < frames; ++i) {
        // With 100 frames this asks at i = 99. With a negative count it never matches, and only a
        // quitting game yields a picture.
        if (!screenshot.empty() && i == frames - 1) captureNextFrame(screenshot);
        if (!frame()) break;
    }
    // frame() waited for any picture it took, so the count is settled here.
    const bool saved = impl_->picturesSaved > 0;
    close();
    // The player closing the window early is no failure: it is logged and the exit code stays 0.
    if (!screenshot.empty() && !saved && !captureFailed())
        Log::info("velmora: the window was closed before the picture was taken; nothing saved to " +
                  screenshot);
    if (captureFailed()) {
        Log::error("velmora: " + captureError_);
        return 1;
    }
    return 0;
}

}  // namespace vel
