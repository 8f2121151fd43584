// Window events into the game: keys, mouse and pad through InputMapper, window size and full
// screen through Screen, the pointer lock, and the overlay passes' first look at every event.
#include <SDL.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cctype>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/render/Screen.h"
#include "platform/sdl/WindowedBackend.h"
#include "platform/sdl/WindowedBackend_impl.h"

namespace vel {

namespace {

// Lower-cases SDL's name, so "F5" becomes "f5" and "Escape" becomes "escape", the forms
// handleEvent compares with. The unsigned char matters: names can hold UTF-8 bytes, and tolower is
// undefined for negative values.
std::string keyName(SDL_Keycode key) {
    if (key == SDLK_UNKNOWN) return "";
    std::string name = SDL_GetKeyName(key);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// Count stands for a button without an entry here, such as the guide button or a stick click;
// callers hand it to the mapper like the others.
PadButton padButtonOf(uint8_t b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_BACK:
            return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return PadButton::DpadRight;
        default:
            return PadButton::Count;
    }
}

// SDL numbers the buttons left 1, middle 2, right 3; the game gets left 0, right 1, middle 2, and
// -1 for side buttons.
int mouseButtonOf(uint8_t b) {
    return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
}

// SDL's axes run from -32768 to 32767, so full left would come out just below -1 without the
// clamp; 16384 gives about 0.5. No dead zone is applied here.
float axisValue(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    return std::clamp(static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f, -1.0f, 1.0f);
}

}  // namespace

WindowedBackend::Impl::Impl(Engine& e) : engine(e), mapper(e.input()) {}

// Passes already open are skipped, so both open() and addPass can call this on the whole list.
void WindowedBackend::Impl::openPasses(WindowedBackend& backend) {
    WindowedContext context{engine, backend, window, gl};
    for (Pass& p : passes)
        if (!p.opened) p.pass->open(context), p.opened = true;
}

// Empties the queue in one go, even past a quit event: handleEvent only notes `closed`, and
// frame() looks at it afterwards.
void WindowedBackend::Impl::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(&e);
}

// An event passes through ImGui, then the window's own handling, then the overlay passes, and
// reaches the game's input last. Each stage sees it before the next, and a pass that takes it ends
// the trip.
void WindowedBackend::Impl::handleEvent(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    ImGui_ImplSDL2_ProcessEvent(&e);

    // The window's own business comes first and is never kept from us.
    switch (e.type) {
        case SDL_QUIT:
            closed = true;
            return;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closed = true;
                    return;
                // Two separate states: `minimized` makes frame() skip drawing, while the
                // background state pauses the game and lowers the sound.
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized = true;
                    setBackground(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized = false;
                    // Back with the keyboard's focus: no focus event may follow.
                    if (window && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS)) setBackground(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    // Keys let go while another window has the focus send no event here, so
                    // everything held is released now or it would stay down.
                    mapper.releaseAll();
                    setBackground(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    setBackground(false);
                    break;
                default:
                    break;
            }
            break;
        // The position is noted before the passes see the event, so the game's pointer stays up to
        // date even when an overlay takes the motion or click.
        case SDL_MOUSEMOTION:
            pointerAt(e.motion.which, e.motion.x, e.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            pointerAt(e.button.which, e.button.x, e.button.y);
            break;
        // In this event `which` is a device index, as openPad expects; in the removal event below
        // it is an instance id. SDL also announces pads present at startup, so one that is already
        // open must not be replaced.
        case SDL_CONTROLLERDEVICEADDED:
            if (!pad) openPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad && e.cdevice.which == padId) {
                // Also clears `pad`, which the loop below relies on: it tries controllers until
                // one opens.
                closePad();
                // Another pad still plugged in takes over.
                for (int i = 0; i < SDL_NumJoysticks() && !pad; ++i)
                    if (SDL_IsGameController(i)) openPad(i);
            }
            break;
        default:
            break;
    }

    // Top layer first; a pass that takes the event keeps it from the game, all but letting go: a
    // key or button released over an ad that opened meanwhile must not stay held.
    for (auto it = passes.rbegin(); it != passes.rend(); ++it)
        if (it->pass->handleEvent(engine, &e)) return releaseOnly(&e);

    switch (e.type) {
        case SDL_KEYDOWN: {
            // The system's auto-repeat is dropped, so a held key is one press.
            if (e.key.repeat) break;
            const std::string name = keyName(e.key.keysym.sym);
            // The scancode carries the key's position and the name its label in the current
            // layout; the release further down goes by scancode alone.
            mapper.keyDown(static_cast<int>(e.key.keysym.scancode), name);
            // Reached only if no pass took the key, so an overlay can keep F5 from toggling full
            // screen.
            if (name == "f5") f5Pressed = true;
            // Asked after keyDown has passed the press on, so a key bound to pause counts too; the
            // name check covers the Escape key itself whatever the bindings say.
            if (engine.input().pressed("Escape") || name == "escape") {
                // Escape (and the key bound to pause) always gives the pointer back; the game hears
                // the press as well.
                engine.input().setPointerLocked(false);
                engine.input().setPointerVisible(true);
                // Frees the mouse right away instead of after the coming game step, where frame()
                // syncs again.
                syncPointer();
            }
            break;
        }
        case SDL_KEYUP:
            mapper.keyUp(static_cast<int>(e.key.keysym.scancode));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            mapper.mouseButton(mouseButtonOf(e.button.button), e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEMOTION:
            mapper.mouseMotion(static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel));
            break;
        case SDL_MOUSEWHEEL: {
            // With reversed ("natural") scrolling SDL flips the sign and says so; multiplying by
            // -1 undoes it, so y = -1 marked as flipped arrives as +1.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            mapper.wheel(static_cast<float>(e.wheel.y) * flip);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Other controllers may be plugged in, but only the opened one plays. Its Start button
            // frees the pointer just as Escape does.
            if (pad && e.cbutton.which == padId) {
                const PadButton b = padButtonOf(e.cbutton.button);
                mapper.padButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
                if (b == PadButton::Start && e.type == SDL_CONTROLLERBUTTONDOWN) {
                    engine.input().setPointerLocked(false);
                    engine.input().setPointerVisible(true);
                    syncPointer();
                }
            }
            break;
        default:
            break;
    }
}

// The mouse's spot in the window for the game (a touch's stand-in mouse does not count).
void WindowedBackend::Impl::pointerAt(uint32_t mouse, int x, int y) {
    if (mouse != SDL_TOUCH_MOUSEID)
        engine.input().setPointerPosition({static_cast<float>(x), static_cast<float>(y)});
}

// Presses, motion and wheel stop here once a pass has taken them; only releases go on to the
// mapper.
void WindowedBackend::Impl::releaseOnly(const void* raw) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(raw);
    if (e.type == SDL_KEYUP) mapper.keyUp(static_cast<int>(e.key.keysym.scancode));
    if (e.type == SDL_MOUSEBUTTONUP) mapper.mouseButton(mouseButtonOf(e.button.button), false);
    if (e.type == SDL_CONTROLLERBUTTONUP && pad && e.cbutton.which == padId)
        mapper.padButton(padButtonOf(e.cbutton.button), false);
}

// Overwrites `pad` without closing it, so callers make sure none is open. On failure `pad` stays
// as it was and the caller can try the next index.
bool WindowedBackend::Impl::openPad(int deviceIndex) {
    SDL_GameController* p = SDL_GameControllerOpen(deviceIndex);
    if (!p) return false;
    pad = p;
    // Device indices shift as pads come and go; the instance id stays with this one while it is
    // connected, so events are matched by it.
    padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(p));
    const char* name = SDL_GameControllerName(p);
    Log::info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
    return true;
}

// Without a pad this does nothing, so it can be called at any time. The mapper lets go of the
// pad's input last, as no release events will follow from a closed pad.
void WindowedBackend::Impl::closePad() {
    if (!pad) return;
    SDL_GameControllerClose(pad);
    pad = nullptr;
    padId = -1;
    mapper.releasePad();
}

// Sticks are read once per frame, after the events, rather than from axis events, which
// handleEvent has no case for. Buttons do come as events.
void WindowedBackend::Impl::samplePad() {
    if (!pad) return;
    mapper.padStick(PadStick::Left,
                    {axisValue(pad, SDL_CONTROLLER_AXIS_LEFTX), axisValue(pad, SDL_CONTROLLER_AXIS_LEFTY)});
    mapper.padStick(PadStick::Right,
                    {axisValue(pad, SDL_CONTROLLER_AXIS_RIGHTX), axisValue(pad, SDL_CONTROLLER_AXIS_RIGHTY)});
}

// The window went to the background (focus lost, minimised) or came back: the game hears it as
// the application pausing, and the sound is lowered meanwhile.
void WindowedBackend::Impl::setBackground(bool background) {
    // Minimising can bring both a minimise and a focus event; the game hears of one pause, not
    // two.
    if (background == backgrounded) return;
    backgrounded = background;
    Settings::of(engine).setBackgrounded(background);
    engine.setApplicationPaused(background);
}

// Called after SDL has started and before open() looks for pads, so a controller known only
// through this file is recognised in that search.
void WindowedBackend::Impl::loadPadMappings(const std::string& dataDir) {
    // SDL takes the SDL_GAMECONTROLLERCONFIG variable's mappings by itself when it starts.
    if (const char* fromEnv = SDL_getenv("SDL_GAMECONTROLLERCONFIG"); fromEnv && *fromEnv)
        Log::info("Gamepad mappings from SDL_GAMECONTROLLERCONFIG are in use");
    if (dataDir.empty()) return;
    const std::string path = dataDir + "/gamecontrollerdb.txt";
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return;  // the file is optional
    // The 1 makes SDL close the file, whether or not reading worked. The result is the number of
    // mappings added, or -1 on an error.
    const int added = SDL_GameControllerAddMappingsFromRW(file, 1);
    if (added < 0)
        Log::error("Gamepad mappings in " + path + " cannot be read: " + SDL_GetError());
    else
        Log::info("Gamepad mappings: " + std::to_string(added) + " from " + path);
}

// Brings SDL in line with what the game asked of Input, and calls SDL only when something differs
// from the last time.
void WindowedBackend::Impl::syncPointer() {
    const bool locked = engine.input().pointerLocked();
    if (locked != relativeMouse) {
        // Without relative mode (some X servers) the pointer stays free; the game plays on.
        if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0 && locked)
            Log::info(std::string("The pointer cannot be locked here: ") + SDL_GetError());
        // Noted even when SDL refused; otherwise the call and its log line would repeat every
        // frame. It is tried again once the game lets go and locks anew.
        relativeMouse = locked;
    }
    // A locked pointer is hidden whatever the game says about visibility.
    const bool shown = !locked && engine.input().pointerVisible();
    if (shown != cursorShown) {
        SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
        cursorShown = shown;
    }
}

// Runs every frame, so a changed setting takes effect without a restart. Sensitivity is a
// percentage: 150 gives a look scale of 1.5.
void WindowedBackend::Impl::applySettings(bool vsyncAllowed) {
    const Settings& settings = Settings::of(engine);
    ControlScheme scheme;
    scheme.keys = settings.keys();
    scheme.cameraSteers = settings.cameraSteers();
    scheme.lookScale = static_cast<float>(settings.mouseSensitivity()) / 100.0f;
    scheme.invertLook = settings.invertLook();
    mapper.setScheme(scheme);
    const bool vsync = vsyncAllowed && settings.vsync();
    // Goes to the render thread only on a change, since call() makes the game's thread wait.
    if (vsync != vsyncOn && window) {
        renderThread.call([vsync] { SDL_GL_SetSwapInterval(vsync ? 1 : 0); });
        vsyncOn = vsync;
    }
}

// Full screen takes the desktop's mode, so the size held by Screen matters only for a window. Full
// screen is left first, so that the new size applies to the normal window.
void WindowedBackend::Impl::applyScreen(Screen& screen) {
    if (!window) return;
    if (screen.fullScreen()) {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowSize(window, screen.width(), screen.height());
    }
}

// Tells Screen the size the window really has, which may differ from the one asked for after a
// drag or a refusal by the window system. These are window units, not pixels: on a high-DPI
// display 1280 x 720 here can be 2560 x 1440 drawable pixels in frame().
void WindowedBackend::Impl::reportWindowSize(Screen& screen) {
    if (!window) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w != screen.width() || h != screen.height()) screen.setWindowSize(w, h);
}

}  // namespace vel
