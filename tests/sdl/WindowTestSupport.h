#pragma once
// For the tests that need a real window: whether a display is there, running the velmora binary
// under it, and reading back the pictures it saves.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace vel::test {

bool displayAvailable();

// Events posted to the window's real SDL queue, as a keyboard and mouse would send them.
void postKey(int sdlKeycode, bool down);
// A key by its position (scancode) that the current layout calls `sdlKeycode`.
void postKeyAt(int scancode, int sdlKeycode, bool down);
// A window event (SDL_WINDOWEVENT_FOCUS_LOST, ...).
void postWindowEvent(int windowEvent);
void postMouseMotion(glm::vec2 at);
void postMouseButton(glm::vec2 at, bool down);

// A gamepad plugged in through SDL's virtual joystick driver, known to SDL as a game controller
// with the standard buttons and axes. Unplugged when it goes out of scope.
class VirtualPad {
  public:
    VirtualPad();
    ~VirtualPad();
    bool attached() const { return index_ >= 0; }
    // SDL_CONTROLLER_BUTTON_* down or up; the event reaches the queue at the next frame's poll.
    void button(int sdlButton, bool down);
    // Presses and lets go again across two frames of `step`.
    template <class Step>
    void tap(int sdlButton, Step step) {
        button(sdlButton, true);
        step();
        button(sdlButton, false);
        step();
    }

  private:
    int index_ = -1;
    void* joystick_ = nullptr;  // SDL_Joystick*
};

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;  // rows top to bottom

    bool load(const std::string& path);
    glm::vec3 at(int x, int y) const;  // 0..1
    // Mean colour and number of distinct colours (at 5 bits a channel) in a block of rows.
    glm::vec3 mean(int top, int bottom) const;
    int distinctColours(int top, int bottom) const;
};

// Runs the velmora binary with `args` in the current environment (display included), HOME in `home`.
GameRun runVelmora(const std::vector<std::string>& args, const std::string& home);

}  // namespace vel::test
