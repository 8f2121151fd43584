/*
 * Builds a settings window in code and keeps its texts in step with the stored values. Controls
 * write straight to Settings; refresh() reads the values back on Open and on each update while the
 * screen is visible. Rebinding spans several frames: a click on a key row sets waiting_, and
 * onUpdate takes the next key. build() has to run before anything is shown, so onStart and Open
 * both call it when canvas_ is empty.
 */
#include "menus/SettingsScreen.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/ReflectionBuilder.h"
#include "platform/Settings.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace vel {

VEL_REFLECT(SettingsScreen) {
    r.op("Open", &SettingsScreen::Open).op("Close", &SettingsScreen::Close);
}

namespace {

constexpr int kSortingOrder = 500;  // over every menu and panel
constexpr float kWindowWidth = 1000.0f, kWindowHeight = 640.0f;
// Rows start at 80 and step by 50, so row 8 covers 480 to 520 and ends before the Close button at
// 640 - 66 = 574.
constexpr float kRowTop = 80.0f, kRowStep = 50.0f, kRowHeight = 40.0f;
// A slider row fills 290 to 640: minus button 290-334, bar 344-514, value 520-590, plus button
// 596-640. A toggle is one button of the same 350 width, and the key column starts clear of both
// at 670.
constexpr float kControlsX = 290.0f;
constexpr float kKeysX = 670.0f, kKeysWidth = 310.0f, kKeyStep = 46.0f;
const glm::vec4 kButtonColour{0.25f, 0.45f, 0.7f, 1.0f};
const glm::vec4 kTextColour{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kConflictColour{1.0f, 0.45f, 0.4f, 1.0f};

std::string onOff(bool on) {
    return on ? "On" : "Off";
}

std::string keyList(const std::vector<int>& keys) {
    std::string text;
    for (size_t i = 0; i < keys.size(); ++i) text += (i ? ", " : "") + KeyBindings::keyName(keys[i]);
    return text;
}

}  // namespace

Object* SettingsScreen::element(Object* parent, const std::string& name, float x, float y, float w, float h) {
    Object* o = engine().createObject(name, parent);
    auto* rect = o->addComponent<UiRect>();
    // Anchors and pivot share the parent's (0, 0) corner, so x and y are plain offsets from it and
    // w and h are the full size, whatever the parent measures.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0.0f, 0.0f};
    rect->anchoredPosition = {x, y};
    rect->sizeDelta = {w, h};
    return o;
}

Text* SettingsScreen::label(Object* o, const std::string& text, int size, TextAnchor alignment) {
    auto* t = o->addComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = kTextColour;
    t->alignment = alignment;
    t->wordWrap = false;
    return t;
}

Button* SettingsScreen::button(Object* parent, const std::string& name, float x, float y, float w, float h,
                               const std::string& caption, std::function<void()> onClick) {
    Object* o = element(parent, name, x, y, w, h);
    o->addComponent<Image>()->color = kButtonColour;
    auto* b = o->addComponent<Button>();
    b->addListener(std::move(onClick));
    Object* text = element(o, "Label", 8.0f, 0.0f, w - 16.0f, h);
    label(text, caption, 22, TextAnchor::MiddleCenter);
    return b;
}

// Lays out one slider row and files it in sliders_ for refresh(). The caller gives the range, unit
// and getter; the fill and value handles come in empty and are set here.
void SettingsScreen::addSlider(Object* window, int row, const std::string& name, const std::string& caption,
                               Slider slider, std::function<void(int)> set, int step) {
    const float y = kRowTop + row * kRowStep;
    label(element(window, name + "Label", 30.0f, y, kControlsX - 40.0f, kRowHeight), caption, 22,
          TextAnchor::MiddleLeft);
    // The listeners take copies of the getter and the range, because slider itself is moved into
    // sliders_ at the end.
    auto get = slider.get;
    const int min = slider.min, max = slider.max;
    button(window, name + "Down", kControlsX, y, 44.0f, kRowHeight, "-",
           [=] { set(std::clamp(get() - step, min, max)); });
    // A click on the bar sets the value at that spot, to the nearest step.
    Object* track = element(window, name + "Track", kControlsX + 54.0f, y + 8.0f, 170.0f, 24.0f);
    track->addComponent<Image>()->color = {0.08f, 0.1f, 0.14f, 1.0f};
    UiRect* trackRect = track->getComponent<UiRect>();
    auto* trackButton = track->addComponent<Button>();
    trackButton->focusable = false;  // the keys have the - and + buttons
    trackButton->addListener([=, this] {
        const Rect r = trackRect->screenRect();
        if (r.width <= 0.0f) return;
        const float share = std::clamp((engine().input().pointerPosition().x - r.x) / r.width, 0.0f, 1.0f);
        // The share is rounded to whole steps counted from min. With 0 to 100 in steps of 5, a
        // click at 0.43 gives 43 / 5 = 8.6, rounded to 9, so 45. The clamp matters when the range
        // is not a multiple of step, as rounding up could then pass max.
        const int raw =
            min + static_cast<int>(std::lround(share * static_cast<float>(max - min) / step)) * step;
        set(std::clamp(raw, min, max));
    });
    Object* fill = element(track, "Fill", 0.0f, 6.0f, 170.0f, 12.0f);
    auto* fillImage = fill->addComponent<Image>();
    fillImage->color = {0.95f, 0.75f, 0.25f, 1.0f};
    fillImage->type = ImageType::Filled;
    // The fill lies over the bar, so it must let the pointer through to the bar's button.
    fillImage->raycastTarget = false;
    slider.fill = fillImage;
    slider.value = label(element(window, name + "Value", kControlsX + 230.0f, y, 70.0f, kRowHeight), "", 22,
                         TextAnchor::MiddleCenter);
    button(window, name + "Up", kControlsX + 306.0f, y, 44.0f, kRowHeight, "+",
           [=] { set(std::clamp(get() + step, min, max)); });
    sliders_.push_back(std::move(slider));
}

void SettingsScreen::addToggle(Object* window, int row, const std::string& name, const std::string& caption,
                               std::function<std::string()> get, std::function<void()> flip) {
    const float y = kRowTop + row * kRowStep;
    label(element(window, name + "Label", 30.0f, y, kControlsX - 40.0f, kRowHeight), caption, 22,
          TextAnchor::MiddleLeft);
    Button* b = button(window, name, kControlsX, y, 350.0f, kRowHeight, "", std::move(flip));
    toggles_.push_back({b->object().getComponentInChildren<Text>(), std::move(get)});
}

void SettingsScreen::build() {
    Engine& e = engine();
    // The lambdas below keep this Settings object by reference and run on later clicks, so it has
    // to outlive the controls.
    Settings& s = Settings::of(e);
    auto* canvas = object().getComponent<Canvas>();
    if (!canvas) canvas = object().addComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    // A set canvas_ is what marks the screen as built for onStart and Open.
    canvas_ = canvas;

    Object* shade = engine().createObject("Shade", &object());
    auto* shadeRect = shade->addComponent<UiRect>();
    shadeRect->anchorMin = {0.0f, 0.0f};
    shadeRect->anchorMax = {1.0f, 1.0f};
    shadeRect->sizeDelta = {0.0f, 0.0f};
    shade->addComponent<Image>()->color = {0.0f, 0.0f, 0.0f, 0.6f};

    Object* window = engine().createObject("Window", &object());
    auto* windowRect = window->addComponent<UiRect>();
    windowRect->sizeDelta = {kWindowWidth, kWindowHeight};
    window->addComponent<Image>()->color = {0.12f, 0.16f, 0.24f, 0.97f};
    label(element(window, "Title", 0.0f, 14.0f, kWindowWidth, 50.0f), "Settings", 36,
          TextAnchor::MiddleCenter);

    addSlider(
        window, 0, "MusicVolume", "Music volume", {{}, {}, [&s] { return s.musicVolume(); }, 0, 100, ""},
        [&s](int v) { s.setMusicVolume(v); }, kVolumeStep);
    addSlider(
        window, 1, "EffectsVolume", "Effects volume",
        {{}, {}, [&s] { return s.effectsVolume(); }, 0, 100, ""}, [&s](int v) { s.setEffectsVolume(v); },
        kVolumeStep);
    addSlider(
        window, 2, "MouseSensitivity", "Mouse sensitivity",
        {{},
         {},
         [&s] { return s.mouseSensitivity(); },
         Settings::kMinSensitivity,
         Settings::kMaxSensitivity,
         "%"},
        [&s](int v) { s.setMouseSensitivity(v); }, kSensitivityStep);
    addToggle(
        window, 3, "InvertLook", "Invert vertical look", [&s] { return onOff(s.invertLook()); },
        [&s] { s.setInvertLook(!s.invertLook()); });
    addToggle(
        window, 4, "CameraSteers", "Camera steers the animal", [&s] { return onOff(s.cameraSteers()); },
        [&s] { s.setCameraSteers(!s.cameraSteers()); });
    addSlider(
        window, 5, "UiScale", "Text and UI size",
        {{}, {}, [&s] { return s.uiScale(); }, Settings::kMinUiScale, Settings::kMaxUiScale, "%"},
        [&s](int v) { s.setUiScale(v); }, kUiScaleStep);
    // The state comes from Screen, not Settings, so both the label and the flip follow the mode
    // that Screen reports.
    addToggle(
        window, 6, "FullScreen", "Full screen", [&e] { return onOff(Screen::of(e).fullScreen()); },
        [&s, &e] { s.setFullScreen(!Screen::of(e).fullScreen()); });
    addToggle(
        window, 7, "Vsync", "Vsync", [&s] { return onOff(s.vsync()); }, [&s] { s.setVsync(!s.vsync()); });
    addToggle(
        window, 8, "PauseOnFocusLoss", "Pause in the background",
        [&s] { return onOff(s.pauseOnFocusLoss()); }, [&s] { s.setPauseOnFocusLoss(!s.pauseOnFocusLoss()); });

    label(element(window, "KeysTitle", kKeysX, kRowTop - 44.0f, kKeysWidth, 36.0f), "Keys", 26,
          TextAnchor::MiddleLeft);
    for (int i = 0; i < kActionCount; ++i) {
        // The cast needs the action values to run from 0 without gaps.
        const Action a = static_cast<Action>(i);
        Button* b = button(window, std::string("Key") + KeyBindings::idOf(a), kKeysX, kRowTop + i * kKeyStep,
                           kKeysWidth, kRowHeight, "", [this, a] {
                               // From here the row waits: justArmed_ makes onUpdate pass over one
                               // reading of the key, and the focus navigator is held. Every way
                               // out of waiting must release that hold, as Close and onUpdate do.
                               waiting_ = a;
                               justArmed_ = true;
                               FocusNavigator::of(engine()).setHeld(true);
                           });
        Text* t = b->object().getComponentInChildren<Text>();
        t->alignment = TextAnchor::MiddleLeft;
        t->fontSize = 19;
        keyRows_.push_back({a, t});
    }
    button(window, "ResetKeys", kKeysX, kRowTop + kActionCount * kKeyStep, kKeysWidth, kRowHeight,
           "Reset keys to defaults", [&s] { s.resetKeys(); });
    button(window, "Close", kWindowWidth / 2 - 120.0f, kWindowHeight - 66.0f, 240.0f, 50.0f, "Back",
           [this] { Close(); });
    canvas->setEnabled(false);
}

void SettingsScreen::onStart() {
    // Open may have come first and already shown the screen; building again would add a second set
    // of controls and hide it.
    if (!canvas_) build();
}

void SettingsScreen::Open() {
    if (!canvas_) build();
    // Refreshed before it is shown, so that the first frame has no empty texts.
    refresh();
    canvas_->setEnabled(true);
}

void SettingsScreen::Close() {
    // Closing in the middle of a rebind drops it and keeps the old keys; without the release the
    // focus would stay held after the screen is hidden.
    if (waiting_ != Action::Count) FocusNavigator::of(engine()).setHeld(false);
    waiting_ = Action::Count;
    if (Canvas* c = canvas_.get()) c->setEnabled(false);
}

bool SettingsScreen::isOpen() const {
    const Canvas* c = canvas_.get();
    return c && c->visible();
}

void SettingsScreen::refresh() {
    for (const Slider& s : sliders_) {
        const int v = s.get();
        // The bar shows the value's place in its range, 0 at min and 1 at max: for 0 to 100 a
        // volume of 45 gives 0.45. This needs max above min.
        if (Image* f = s.fill.get())
            f->setFillAmount(static_cast<float>(v - s.min) / static_cast<float>(s.max - s.min));
        if (Text* t = s.value.get()) t->text = std::to_string(v) + s.unit;
    }
    for (const Toggle& t : toggles_)
        if (Text* text = t.value.get()) text->text = t.get();
    const KeyBindings& keys = Settings::of(engine()).keys();
    for (const KeyRow& row : keyRows_) {
        Text* t = row.label.get();
        if (!t) continue;
        std::string text = std::string(KeyBindings::titleOf(row.action)) + ": ";
        if (row.action == waiting_) {
            t->text = text + "press a key (Escape: keep)";
            t->color = kTextColour;
            continue;
        }
        text += keyList(keys.keys(row.action));
        const auto conflicts = keys.conflictsOf(row.action);
        // Conflicting actions follow the keys as a comma-separated list after "also", and the row
        // turns red.
        for (size_t i = 0; i < conflicts.size(); ++i)
            text += (i ? ", " : "  also ") + std::string(KeyBindings::titleOf(conflicts[i]));
        t->text = text;
        t->color = conflicts.empty() ? kTextColour : kConflictColour;
    }
}

void SettingsScreen::onUpdate() {
    if (!isOpen()) return;
    if (waiting_ != Action::Count) {
        const int key = engine().input().lastKeyPressed();
        if (justArmed_) {
            justArmed_ = false;  // the key that chose the row is not its new key
        } else if (key != 0) {
            // Escape ends the wait like any other key but leaves the binding as it was, so Escape
            // itself cannot be bound here.
            if (key != scancode::kEscape) Settings::of(engine()).rebind(waiting_, key);
            waiting_ = Action::Count;
            FocusNavigator::of(engine()).setHeld(false);
        }
    }
    // Run on every update while open, so a click, a rebind, a reset or a change made elsewhere
    // shows without any notification.
    refresh();
}

}  // namespace vel
