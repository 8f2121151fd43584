#include "menus/FullScreenOption.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/render/Screen.h"

namespace vel {

VEL_REFLECT(FullScreenOption) {}

void FullScreenOption::onUpdate() {
    const Input& input = engine().input();
    if (!input.pressed("F5") && !input.pressed("f5")) return;
    Screen& screen = Screen::of(engine());
    // The mode is read once: one press switches exactly once, whichever way it goes.
    if (screen.fullScreen()) {
        screen.setResolution(kWindowWidth, kWindowHeight, false);
    } else {
        const Resolution display = screen.currentResolution();
        screen.setResolution(display.width, display.height, true);
    }
}

}  // namespace vel
