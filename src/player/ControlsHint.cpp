/*
 * Composes the key hint from the current bindings and writes it into the Text on the same object.
 * The string is rebuilt on each update, so a changed binding shows without any notification;
 * without a Text nothing happens.
 */
#include "player/ControlsHint.h"

#include "platform/Engine.h"
#include "platform/KeyBindings.h"
#include "platform/ReflectionBuilder.h"
#include "platform/Settings.h"
#include "platform/ui/Text.h"

namespace vel {

VEL_REFLECT(ControlsHint) {}

namespace {

// Names only the front key of an action; an action with no keys shows as "?".
std::string first(const KeyBindings& keys, Action a) {
    const auto& k = keys.keys(a);
    return k.empty() ? "?" : KeyBindings::keyName(k.front());
}

}  // namespace

std::string ControlsHint::describe(const KeyBindings& keys) {
    return first(keys, Action::Forward) + "/" + first(keys, Action::Back) + " move, " +
           first(keys, Action::TurnLeft) + "/" + first(keys, Action::TurnRight) + " turn, " +
           first(keys, Action::Jump) + " jump, " + first(keys, Action::Attack1) + " bite, " +
           first(keys, Action::Attack2) + " second attack, " + first(keys, Action::Boost) + " boost, " +
           first(keys, Action::Pause) + " pause; the mouse looks around";
}

void ControlsHint::onUpdate() {
    if (Text* text = getComponent<Text>()) text->text = describe(Settings::of(engine()).keys());
}

}  // namespace vel
