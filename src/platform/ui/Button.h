#pragma once
// A clickable UI element. Its onClick bindings come from the scene: each calls an operation by
// name, with an optional argument, on the components of a target object (as a named message does):
//   "onClick": [{"target": "GameController", "operation": "BtnNext"},
//               {"target": "Shop", "operation": "SelectAnimal", "argument": 2}]
// The scene loader refuses a binding whose target has no component with that operation.
#include <functional>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Value.h"
#include "platform/ui/Image.h"

namespace vel {

struct ButtonBinding {
    Handle<Object> target;
    std::string operation;
    Value argument;  // empty: the operation is called without one
};

class Button : public Component {
    VEL_COMPONENT(Button)
  public:
    bool interactable = true;
    bool focusable = true;  // the keyboard and pad focus may land on it (a slider's bar is the mouse's)
    Handle<Image> image;    // the picture game code tints; the Image on the same object unless set
    std::vector<ButtonBinding> onClick;

    // Code-side handlers, run after the bindings on every click.
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }

    // Presses the button: runs the bindings in order, then the listeners. Does nothing and returns
    // false while it is not interactable or not active and enabled.
    bool click();

    // The topmost interactable button under `point` (screen pixels, origin top left) on a visible
    // canvas, for the windowed backend's pointer; nullptr when none.
    static Button* at(Engine& engine, glm::vec2 point, glm::vec2 screenSize);
    // The topmost shown element under `point` that takes the pointer decides: a button (its own,
    // or the one it belongs to, like a button's label) is named in `button`; any other picture,
    // such as a window's shade, stops the pointer with `button` left empty. False when nothing
    // of the UI is under the point.
    static bool hitTest(Engine& engine, glm::vec2 point, glm::vec2 screenSize, Button*& button);

    void onCreate() override;

  private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace vel
