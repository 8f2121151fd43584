/*
 * Flattens the canvases and the immediate GUI into one list of steps, where a later step lies over
 * an earlier one. For each canvas, collectUiFrame() first maps button images to their looks, then
 * Walk goes down the object tree, adding each object's picture and text before its children's. The
 * GUI system's commands are added last, in their own order and without canvas scaling.
 */
#include "platform/sdl/UiFrame.h"

#include <algorithm>
#include <glm/common.hpp>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/gui/GuiSystem.h"
#include "platform/sdl/UiFonts.h"
#include "platform/sdl/UiPointer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace vel::ui {

namespace {

constexpr float kButtonRounding = 12.0f;  // reference pixels

// Green weighs most: pure green gives 0.7152 and passes the 0.5 test for a shadow, while pure red
// gives 0.2126 and does not.
float luminance(glm::vec4 c) {
    return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
}

// The walk over one canvas. The look map belongs to that canvas, while the output list is shared
// by them all, so steps pile up in canvas order.
struct Walk {
    glm::vec2 screen;
    const UiPointer* pointer;
    std::unordered_map<const Image*, ButtonLook> buttonImages;
    std::vector<UiStep>& out;

    // The scale is passed by value, so a rect's own scale reaches its descendants but not its
    // siblings. With a canvas factor of 1.5 and a rect scale of 2, a font size of 14 becomes 42
    // pixels. An inactive object or a disabled canvas drops its whole subtree.
    void object(const Object& o, float pixelsPerUnit) {
        if (!o.activeInHierarchy()) return;
        for (Canvas* c : o.getComponents<Canvas>())
            if (!c->enabled()) return;
        const UiRect* rect = o.getComponent<UiRect>();
        if (rect) pixelsPerUnit *= std::max(rect->scale.y, 0.0f);
        if (rect) draw(o, *rect, pixelsPerUnit);

        const ScrollRect* scroll = o.getComponent<ScrollRect>();
        const bool clips = scroll && scroll->isActiveAndEnabled() && rect;
        // Opened after the object's own picture and text, so only its children are clipped.
        // Nothing returns between here and the matching ClipEnd, so the pairs stay balanced and
        // nest properly for a scroll view inside another.
        if (clips) {
            UiStep s;
            s.kind = UiStep::Kind::ClipBegin;
            s.rect = rect->screenRect(screen);
            s.owner = o.name();
            out.push_back(s);
        }
        for (Transform* child : o.transform().children()) object(*child->object(), pixelsPerUnit);
        if (clips) {
            UiStep s;
            s.kind = UiStep::Kind::ClipEnd;
            s.owner = o.name();
            out.push_back(s);
        }
    }

    void draw(const Object& o, const UiRect& rect, float pixelsPerUnit) {
        const Rect r = rect.screenRect(screen);
        if (const Image* image = o.getComponent<Image>(); image && image->enabled()) {
            UiStep s;
            s.kind = UiStep::Kind::Picture;
            s.rect = r;
            s.picture = image->sprite;
            s.owner = o.name();
            s.look.color = image->color;
            s.look.filled = image->type == ImageType::Filled;
            s.look.fillMethod = image->fillMethod;
            s.look.fillAmount = image->fillAmount();
            if (auto it = buttonImages.find(image); it != buttonImages.end()) {
                s.look.color = tintFor(it->second, image->color);
                // The radius is capped at 0.3 of the shorter side, so small buttons keep their
                // shape: at scale 1 a 100 by 30 button gets 9 pixels, not 12.
                s.look.rounding =
                    std::min(kButtonRounding * pixelsPerUnit, std::min(r.width, r.height) * 0.3f);
            }
            out.push_back(s);
        }
        if (const Text* text = o.getComponent<Text>(); text && text->enabled() && !text->text.empty()) {
            UiStep s;
            s.kind = UiStep::Kind::Text;
            s.rect = r;
            s.text = text->text;
            s.owner = o.name();
            s.textLook.size = static_cast<float>(std::max(text->fontSize, 1)) * pixelsPerUnit;
            s.textLook.color = text->color;
            s.textLook.alignment = text->alignment;
            s.textLook.wordWrap = text->wordWrap;
            s.textLook.bold = UiFonts::wantsBold(text->font);
            s.textLook.shadow = luminance(text->color) > 0.5f;  // light text stays readable over a bright sky
            out.push_back(s);
        }
    }
};

void collectGui(Engine& engine, std::vector<UiStep>& out) {
    const GuiSystem* gui = engine.system<GuiSystem>();
    if (!gui) return;
    for (const GuiDrawCommand& c : gui->commands()) {
        UiStep s;
        s.rect = c.rect;
        s.owner = c.owner;
        switch (c.kind) {
            case GuiDrawKind::Rect:
                s.look.color = c.color;
                out.push_back(s);
                break;
            case GuiDrawKind::Texture:
                if (c.texture.empty()) break;  // listed for the game's own checks, nothing to show
                s.picture = c.texture;
                s.look.color = c.color;
                out.push_back(s);
                break;
            case GuiDrawKind::Label:
                if (!c.style.normal.background.empty()) {
                    UiStep back = s;
                    // Copied before the text fields are set, so it is still a Picture step, in the
                    // default white rather than the label's colour. It is added even when the
                    // label's text is empty.
                    back.picture = c.style.normal.background;
                    out.push_back(back);
                }
                s.kind = UiStep::Kind::Text;
                s.text = c.text;
                s.textLook.size = static_cast<float>(std::max(c.style.fontSize, 1));
                s.textLook.color = c.color;
                s.textLook.alignment = c.style.alignment;
                s.textLook.wordWrap = c.style.wordWrap;
                s.textLook.bold = UiFonts::wantsBold(c.style.font);
                s.textLook.shadow = luminance(c.color) > 0.5f;
                if (!s.text.empty()) out.push_back(s);
                break;
        }
    }
}

}  // namespace

glm::vec4 tintFor(ButtonLook look, glm::vec4 c) {
    switch (look) {
        case ButtonLook::Normal:
            return c;
        case ButtonLook::Hovered:
            return {glm::mix(glm::vec3(c), glm::vec3(1.0f), 0.15f), c.w};
        case ButtonLook::Pressed:
            return {glm::vec3(c) * 0.75f, c.w};
        case ButtonLook::Disabled:
            return {glm::vec3(c) * 0.7f, c.w * 0.5f};
    }
    return c;
}

std::vector<UiStep> collectUiFrame(Engine& engine, glm::vec2 screen, const UiPointer* pointer) {
    std::vector<UiStep> out;
    for (Canvas* canvas : Canvas::drawOrder(engine)) {
        Walk walk{screen, pointer, {}, out};
        // Filled before the walk, since a button's image may sit on another object that is reached
        // before the button. Without a pointer the look depends on interactable alone.
        for (Button* b : canvas->object().getComponentsInChildren<Button>())
            if (const Image* image = b->image.get())
                walk.buttonImages[image] =
                    pointer ? pointer->lookOf(*b)
                            : (b->interactable ? ButtonLook::Normal : ButtonLook::Disabled);
        walk.object(canvas->object(), canvas->scaleFactor(screen));
    }
    collectGui(engine, out);
    return out;
}

}  // namespace vel::ui
