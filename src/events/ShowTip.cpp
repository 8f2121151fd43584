/*
 * Flips a flag on each key press and draws the picture while it is set.
 */
#include "events/ShowTip.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/gui/Gui.h"

namespace vel {

VEL_REFLECT(ShowTip) {
    r.field("tip", &ShowTip::tip);
}

void ShowTip::onUpdate() {
    if (engine().input().pressed("h")) show_ = !show_;
}

void ShowTip::onGui() {
    if (!show_) return;
    Gui gui(*this);
    const glm::vec2 screen = gui.screenSize();
    // On a 1280 by 720 screen the top left corner is at 965, 285.
    gui.drawTexture({screen.x - 315.0f, screen.y - 435.0f, 320.0f, 282.0f}, tip);
}

}  // namespace vel
