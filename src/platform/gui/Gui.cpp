/*
 * Turns each draw call into a GuiDrawCommand stamped with the owner's name and appends it to the
 * engine's GuiSystem; nothing is painted here.
 */
#include "platform/gui/Gui.h"

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/gui/GuiSystem.h"
#include "platform/render/Screen.h"

namespace vel {

// Delegates first, so engine_ and system_ are bound before the name is copied. The engine
// constructor alone leaves owner_ empty.
Gui::Gui(Component& caller) : Gui(caller.engine()) {
    owner_ = caller.object().name();
}

Gui::Gui(Engine& engine) : engine_(engine), system_(GuiSystem::of(engine)) {}

void Gui::drawTexture(const Rect& rect, const std::string& texture, glm::vec4 tint) {
    GuiDrawCommand c;
    c.kind = GuiDrawKind::Texture;
    c.rect = rect;
    c.texture = texture;
    c.color = tint;
    c.owner = owner_;
    system_.add(std::move(c));
}

void Gui::drawRect(const Rect& rect, glm::vec4 color) {
    GuiDrawCommand c;
    c.kind = GuiDrawKind::Rect;
    c.rect = rect;
    c.color = color;
    c.owner = owner_;
    system_.add(std::move(c));
}

void Gui::label(const Rect& rect, const std::string& text, const GuiStyle& style) {
    GuiDrawCommand c;
    c.kind = GuiDrawKind::Label;
    c.rect = rect;
    c.text = text;
    c.style = style;
    // Copied out of the style as well, so color holds the colour to draw with for a label just as
    // for the other kinds.
    c.color = style.normal.textColor;
    c.owner = owner_;
    system_.add(std::move(c));
}

glm::vec2 Gui::screenSize() const {
    return Screen::of(engine_).size();
}

}  // namespace vel
