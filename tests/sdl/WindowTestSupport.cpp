/*
 * Gives the window tests their eyes and hands. Saved pictures are decoded into plain RGB bytes
 * that can be sampled by pixel or by block of rows, and keys, mouse and window events are put into
 * SDL's own queue. Posting only queues an event, so a test has to run a frame before it can see
 * the effect. The virtual pad works through SDL's joystick layer instead and holds its device for
 * as long as the object lives.
 */
#include "sdl/WindowTestSupport.h"

#include <SDL.h>
#include <stb/stb_image.h>  // implemented by libstb

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>

namespace vel::test {

// An empty DISPLAY counts as none. Only the variable is read; no connection is tried.
bool displayAvailable() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

bool Picture::load(const std::string& path) {
    int channels = 0;
    // Asking for 3 channels makes stb drop alpha and widen grey, so there are 3 bytes per pixel
    // whatever the file holds.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
    if (!data) return false;
    rgb.assign(data, data + static_cast<size_t>(width) * height * 3);
    stbi_image_free(data);
    return true;
}

glm::vec3 Picture::at(int x, int y) const {
    // x and y must lie inside the picture. In one 1280 wide, pixel (4, 4) starts at byte (4 * 1280
    // + 4) * 3 = 15372.
    const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return glm::vec3(p[0], p[1], p[2]) / 255.0f;
}

glm::vec3 Picture::mean(int top, int bottom) const {
    glm::vec3 sum(0.0f);
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < width; ++x) sum += at(x, y);
    // bottom is exclusive and must be greater than top, or there are no pixels to divide by.
    return sum / static_cast<float>((bottom - top) * width);
}

int Picture::distinctColours(int top, int bottom) const {
    std::set<int> seen;
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            // Dropping the low 3 bits puts near shades together: 248 to 255 all become 31. The
            // colour (255, 128, 0) packs to 31, 16, 0, which is 32256.
            seen.insert(((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3));
        }
    return static_cast<int>(seen.size());
}

void postKey(int sdlKeycode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sdlKeycode;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sdlKeycode);
    SDL_PushEvent(&e);
}

void postKeyAt(int scancode, int sdlKeycode, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sdlKeycode;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    SDL_PushEvent(&e);
}

void postWindowEvent(int windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(windowEvent);
    SDL_PushEvent(&e);
}

VirtualPad::VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Velmora test pad";
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    if (index_ >= 0) joystick_ = SDL_JoystickOpen(index_);
}

VirtualPad::~VirtualPad() {
    // The joystick is closed before its device is detached, and each step is skipped if its half
    // of the setup failed.
    if (joystick_) SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick_));
    if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
}

void VirtualPad::button(int sdlButton, bool down) {
    if (!joystick_) return;
    SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(joystick_), sdlButton, down ? 1 : 0);
    // The call above only stores the state; the update makes SDL notice the change and raise the
    // event.
    SDL_JoystickUpdate();
}

void postMouseMotion(glm::vec2 at) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = static_cast<int>(at.x);
    e.motion.y = static_cast<int>(at.y);
    SDL_PushEvent(&e);
}

void postMouseButton(glm::vec2 at, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    SDL_PushEvent(&e);
}

GameRun runVelmora(const std::vector<std::string>& args, const std::string& home) {
    return runVelmora(args, home, Display::Inherited);
}

}  // namespace vel::test
