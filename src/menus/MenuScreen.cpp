/*
 * Gives a screen its open state and the objects it covers the opposite one.
 */
#include "menus/MenuScreen.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/ui/Canvas.h"

namespace vel {

VEL_REFLECT(MenuScreen) {
    r.field("hideWhileOpen", &MenuScreen::hideWhileOpen);
    r.op("Open", &MenuScreen::Open).op("Close", &MenuScreen::Close);
}

void MenuScreen::Open() {
    setOpen(true);
}
void MenuScreen::Close() {
    setOpen(false);
}

void MenuScreen::setOpen(bool open) {
    for (const Handle<Object>& h : hideWhileOpen)
        if (Object* o = h.get()) o->setActive(!open);
    if (Canvas* canvas = getComponent<Canvas>()) {
        canvas->setEnabled(open);
        // Opening also activates an object that was inactive; closing turns off only the canvas
        // and leaves the object active.
        if (open) object().setActive(true);
    } else {
        object().setActive(open);
    }
}

}  // namespace vel
