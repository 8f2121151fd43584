/*
 * Plays named animations on a panel and, when closing, disables the canvas after a wait. The wait
 * runs in a routine, so CloseNw does not block.
 */
#include "frame/CloseCanvases.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/animation/Animation.h"
#include "platform/ui/Canvas.h"

namespace vel {

VEL_REFLECT(CloseCanvases) {
    r.field("TimeToClose", &CloseCanvases::TimeToClose)
        .field("ObjToClose", &CloseCanvases::ObjToClose)
        .field("MyPanel", &CloseCanvases::MyPanel)
        .field("AnimPlayName", &CloseCanvases::AnimPlayName)
        .field("AnimPlayIn", &CloseCanvases::AnimPlayIn);
    r.op("CloseNw", &CloseCanvases::CloseNw).op("PlayAnim", &CloseCanvases::PlayAnim);
}

namespace {
void playOn(const Handle<Object>& panel, const std::string& state) {
    // A missing panel or Animation skips only the playback; the canvas still closes.
    if (Object* p = panel.get())
        if (auto* anim = p->getComponent<Animation>()) anim->play(state);
}
}  // namespace

void CloseCanvases::PlayAnim() {
    playOn(MyPanel, AnimPlayIn);
}

void CloseCanvases::CloseNw() {
    startRoutine(Wait_Close());
}

Routine CloseCanvases::Wait_Close() {
    playOn(MyPanel, AnimPlayName);
    co_await wait(TimeToClose);
    // Looked up after the wait, since the canvas may have gone meanwhile.
    if (Canvas* c = ObjToClose.get()) c->setEnabled(false);
}

}  // namespace vel
