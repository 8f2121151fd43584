/*
 * Turns scene-file bindings into calls on target objects and decides which button a screen point
 * belongs to. While a scene loads, the codec checks each binding and leaves its target to a
 * deferred lookup; click() later sends the stored operation to that target and then runs the
 * code-side listeners. Pointer queries go through hitTest(), which gathers each canvas's elements
 * parents first and reads them backwards, so the first match is the topmost one. at() is the same
 * query reduced to the button it names.
 */
#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ReflectionBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiRect.h"

namespace vel {

// Bindings are read here only: target (checked to have the operation), operation, argument.
template <>
struct FieldCodec<ButtonBinding> {
    // The steps here count on ctx.fail() not returning: a field pushed before it is not popped on
    // that path, and reading a key of a const Json needs the key to exist.
    static void read(const Json& j, ButtonBinding& out, LoadContext& ctx) {
        if (!j.is_object()) ctx.fail("expected a binding: {\"target\": ..., \"operation\": ...}");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "target" && it.key() != "operation" && it.key() != "argument") {
                // A misspelled key such as "arg" is refused under its own name instead of being
                // silently ignored.
                ctx.pushField(it.key());
                ctx.fail("unknown field");
            }
        ctx.pushField("operation");
        if (!j.contains("operation")) ctx.fail("a binding needs an operation");
        FieldCodec<std::string>::read(j["operation"], out.operation, ctx);
        if (out.operation.empty()) ctx.fail("a binding needs an operation");
        ctx.popField();

        // Without this key the binding keeps its default, empty argument.
        if (j.contains("argument")) {
            ctx.pushField("argument");
            readArgument(j["argument"], out.argument, ctx);
            ctx.popField();
        }

        ctx.pushField("target");
        if (!j.contains("target") || !j["target"].is_string())
            ctx.fail("a binding needs a target object path");
        const std::string path = j["target"].get<std::string>();
        // Taken now because popField() below changes what ctx.where() reports, while the lookup's
        // error must still name this binding.
        const std::string where = ctx.where();
        const std::string operation = out.operation;
        // The last callback keeps a reference to `out`, so the binding has to stay at the same
        // address until the lookup has run.
        ctx.deferComponent(
            path,
            [where, path, operation](Object* o) -> Component* {
                // The component found only proves that the operation exists; what gets stored is
                // its object, because click() sends the operation to the object.
                for (auto& c : o->components())
                    if (c->typeInfo().operation(operation)) return c.get();
                throw LoadError(where + ": no component on '" + path + "' has the operation '" + operation +
                                "'");
            },
            [&out](Component* c) { out.target = &c->object(); });
        ctx.popField();
    }

    // The integer test must come before the general number test, which is true for integers too: 2
    // is kept as an int, 2.5 becomes a float. An array has to be readable as a vec3.
    static void readArgument(const Json& v, Value& out, LoadContext& ctx) {
        if (v.is_null()) {
            out = Value();
        } else if (v.is_boolean()) {
            out = Value(v.get<bool>());
        } else if (v.is_number_integer()) {
            out = Value(v.get<int>());
        } else if (v.is_number()) {
            out = Value(v.get<float>());
        } else if (v.is_string()) {
            out = Value(v.get<std::string>());
        } else if (v.is_array()) {
            glm::vec3 p;
            FieldCodec<glm::vec3>::read(v, p, ctx);
            out = Value(p);
        } else {
            ctx.fail("expected a bool, number, string or [x, y, z]");
        }
    }
};

VEL_REFLECT(Button) {
    r.field("interactable", &Button::interactable)
        .field("focusable", &Button::focusable)
        .field("image", &Button::image)
        .field("onClick", &Button::onClick);
}

void Button::onCreate() {
    // An image set in the scene is kept.
    if (!image) image = getComponent<Image>();
}

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Copies: a handler may rebind the button or add listeners.
    const auto bindings = onClick;
    for (const ButtonBinding& b : bindings) {
        // The handle is resolved when its turn comes, so a target that is gone by then is logged
        // and the remaining bindings still run.
        if (Object* target = b.target.get())
            target->sendMessage(b.operation, b.argument, /*requireReceiver=*/true);
        else
            Log::error("Button '" + object().name() + "': the target of " + b.operation + " is gone");
    }
    // Copied only after the bindings have run: a listener added by a binding is called in this
    // same click, one added by another listener waits for the next.
    const auto listeners = listeners_;
    for (const auto& l : listeners) l();
    return true;
}

namespace {

// Whether every scroll view above `object` shows `point`.
bool shownThroughScrollViews(const Object& object, glm::vec2 point, glm::vec2 screen) {
    // Starts at the parent, so a scroll view does not clip its own object. A disabled scroll view,
    // or one without a UiRect, clips nothing.
    for (const Object* o = object.parent(); o; o = o->parent())
        if (auto* scroll = o->getComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled())
            if (auto* view = o->getComponent<UiRect>(); view && !view->screenRect(screen).contains(point))
                return false;
    return true;
}

// The canvas's shown elements in drawing order (parents before children).
void shownElements(const Object& o, std::vector<const Object*>& out) {
    if (!o.activeInHierarchy()) return;
    // One disabled canvas hides its object and the whole subtree below it.
    for (const Canvas* c : o.getComponents<Canvas>())
        if (!c->enabled()) return;
    out.push_back(&o);
    // Each child's subtree is finished before the next sibling starts. For A with children B and
    // C, and D under B, the order is A, B, D, C; read backwards, C is tested first.
    for (const Transform* child : o.transform().children()) shownElements(*child->object(), out);
}

// Whether a pointer stops at this element: a picture that takes clicks, or a button.
bool catchesPointer(const Object& o) {
    // An image that lets clicks through does not settle the matter: a button on the same object
    // still catches the pointer.
    if (const Image* image = o.getComponent<Image>(); image && image->enabled() && image->raycastTarget)
        return true;
    const Button* button = o.getComponent<Button>();
    // `interactable` is left out on purpose of this test, so a button that is switched off still
    // covers what lies beneath it.
    return button && button->enabled();
}

}  // namespace

bool Button::hitTest(Engine& engine, glm::vec2 point, glm::vec2 screenSize, Button*& button) {
    button = nullptr;
    const auto canvases = Canvas::drawOrder(engine);
    std::vector<const Object*> elements;
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        elements.clear();
        shownElements((*c)->object(), elements);
        for (auto e = elements.rbegin(); e != elements.rend(); ++e) {
            const Object& o = **e;
            const UiRect* rect = o.getComponent<UiRect>();
            // The rect is tested first because the later terms dereference it.
            if (!rect || !catchesPointer(o) || !rect->screenRect(screenSize).contains(point) ||
                !shownThroughScrollViews(o, point, screenSize))
                continue;
            Button* b = o.getComponentInParent<Button>();
            // The search ends here even if no usable button is found, so a click on a
            // non-interactable button does not fall through to one below.
            if (b && b->interactable && b->isActiveAndEnabled()) button = b;
            return true;
        }
    }
    return false;
}

// A null result does not tell empty space from a picture that blocks the pointer; callers that
// need the difference use hitTest().
Button* Button::at(Engine& engine, glm::vec2 point, glm::vec2 screenSize) {
    Button* button = nullptr;
    hitTest(engine, point, screenSize, button);
    return button;
}

}  // namespace vel
