#include "platform/ui/Button.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ReflectionBuilder.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace vel {

// Bindings are read here only: target (checked to have the operation), operation, argument.
template <>
struct FieldCodec<ButtonBinding> {
    static void read(const Json& j, ButtonBinding& out, LoadContext& ctx) {
        if (!j.is_object()) ctx.fail("expected a binding: {\"target\": ..., \"operation\": ...}");
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "target" && it.key() != "operation" && it.key() != "argument") {
                ctx.pushField(it.key());
                ctx.fail("unknown field");
            }
        ctx.pushField("operation");
        if (!j.contains("operation")) ctx.fail("a binding needs an operation");
        FieldCodec<std::string>::read(j["operation"], out.operation, ctx);
        if (out.operation.empty()) ctx.fail("a binding needs an operation");
        ctx.popField();

        if (j.contains("argument")) {
            ctx.pushField("argument");
            readArgument(j["argument"], out.argument, ctx);
            ctx.popField();
        }

        ctx.pushField("target");
        if (!j.contains("target") || !j["target"].is_string())
            ctx.fail("a binding needs a target object path");
        const std::string path = j["target"].get<std::string>();
        const std::string where = ctx.where();
        const std::string operation = out.operation;
        ctx.deferComponent(
            path,
            [where, path, operation](Object* o) -> Component* {
                for (auto& c : o->components())
                    if (c->typeInfo().operation(operation)) return c.get();
                throw LoadError(where + ": no component on '" + path + "' has the operation '" + operation +
                                "'");
            },
            [&out](Component* c) { out.target = &c->object(); });
        ctx.popField();
    }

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
        .field("image", &Button::image)
        .field("onClick", &Button::onClick);
}

void Button::onCreate() {
    if (!image) image = getComponent<Image>();
}

bool Button::click() {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Copies: a handler may rebind the button or add listeners.
    const auto bindings = onClick;
    for (const ButtonBinding& b : bindings) {
        if (Object* target = b.target.get())
            target->sendMessage(b.operation, b.argument, /*requireReceiver=*/true);
        else
            Log::error("Button '" + object().name() + "': the target of " + b.operation + " is gone");
    }
    const auto listeners = listeners_;
    for (const auto& l : listeners) l();
    return true;
}

Button* Button::at(Engine& engine, glm::vec2 point, glm::vec2 screenSize) {
    // The topmost element under the point that takes the pointer decides: a button (or a picture
    // inside one) is pressed; any other picture, such as a window's shade, blocks what lies below.
    auto canvases = Canvas::drawOrder(engine);
    for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
        auto rects = (*c)->object().getComponentsInChildren<UiRect>();
        for (auto r = rects.rbegin(); r != rects.rend(); ++r) {
            UiRect* rect = *r;
            if (!rect->visible() || !rect->screenRect(screenSize).contains(point)) continue;
            Object& o = rect->object();
            auto* image = o.getComponent<Image>();
            auto* own = o.getComponent<Button>();
            if (!own && !(image && image->raycastTarget && image->isActiveAndEnabled())) continue;
            for (Object* up = &o; up; up = up->parent()) {
                if (auto* b = up->getComponent<Button>(); b && b->isActiveAndEnabled())
                    return b->interactable ? b : nullptr;
                if (up == &(*c)->object()) break;
            }
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace vel
