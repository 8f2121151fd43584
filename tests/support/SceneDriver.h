#pragma once
// Plays a loaded scene the way a player would: finds objects by their path in the scene and
// presses on-screen buttons.
#include <string>

#include "platform/Engine.h"

namespace vel::test {

// The object at "Root/Child/..." among the scene's root objects, active or not; nullptr if none.
Object* objectAt(Engine& engine, const std::string& path);
// Presses the button at `path`; fails the test when there is none or it does not take the press.
void press(Engine& engine, const std::string& path);
// The text of the Text component at `path` ("" when none).
std::string textAt(Engine& engine, const std::string& path);

}  // namespace vel::test
