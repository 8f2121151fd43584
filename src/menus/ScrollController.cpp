/*
 * Turns pages by playing "Back" on the page shown and switching its dot off, then leaving the rest
 * to a delayed call. NextStep or BackStep changes Current kFlipSeconds later and brings the new
 * page in. invoke() finds these steps by their registered names, so the op names must match the
 * strings.
 */
#include "menus/ScrollController.h"

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Animator.h"

namespace vel {

VEL_REFLECT(ScrollController) {
    r.field("Phases", &ScrollController::Phases)
        .field("Current", &ScrollController::Current)
        .field("lastindex", &ScrollController::lastindex)
        .field("DotsFill", &ScrollController::DotsFill);
    r.op("Next", &ScrollController::Next)
        .op("Back", &ScrollController::Back)
        .op("NextStep", &ScrollController::NextStep)
        .op("BackStep", &ScrollController::BackStep);
}

namespace {
Object* at(const std::vector<Handle<Object>>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
    return list[static_cast<size_t>(index)].get();
}
}  // namespace

void ScrollController::play(const std::string& state) {
    Object* page = at(Phases, Current);
    // An index outside the list, or a page that is gone, does nothing here, so onStart can log a
    // bad Current and carry on.
    if (!page) return;
    if (Animator* animator = page->getComponent<Animator>())
        animator->play(state);
    else if (Animation* animation = page->getComponent<Animation>())
        animation->play(state);
}

void ScrollController::dot(bool on) {
    if (Object* d = at(DotsFill, Current)) d->setActive(on);
}

void ScrollController::onStart() {
    if (!at(Phases, Current))
        Log::error("ScrollController on '" + object().name() + "': page " + std::to_string(Current) +
                   " is not among its " + std::to_string(Phases.size()) + " pages");
    play("Front");
    dot(true);
}

void ScrollController::Next() {
    play("Back");
    dot(false);
    invoke("NextStep", kFlipSeconds);
}

void ScrollController::Back() {
    if (Current <= 0) return;
    play("Back");
    dot(false);
    invoke("BackStep", kFlipSeconds);
}

void ScrollController::NextStep() {
    // With lastindex 5 the pages 0 to 4 take part: from 3 to 4, from 4 back to 0. At or past
    // lastindex, Current stays and the same page flips in again.
    if (Current < lastindex) Current = Current + 1 >= lastindex ? 0 : Current + 1;
    play("Front");
    dot(true);
}

void ScrollController::BackStep() {
    if (Current < 1) return;
    --Current;
    play("Front");
    dot(true);
}

}  // namespace vel
