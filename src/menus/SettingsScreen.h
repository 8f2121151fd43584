#pragma once
// The settings screen of the main menu and the pause panel: music and effects volume, mouse
// sensitivity, inverted look, the steering scheme, text and UI size, full screen, vsync, pausing
// when the window loses focus, and a key for every action with conflicts shown and a reset.
//  - Everything is applied at once and kept in the progress store (Settings).
//  - It builds its own canvas under its object when it first becomes active, hidden until Open.
//  - A key row waits for the next key pressed (Escape gives up); meanwhile the menu keys are the
//    row's, not the focus's.
//  - Back (the "Close" button, Escape, pad B) closes it.
#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/KeyBindings.h"
#include "platform/ui/TextAnchor.h"

namespace vel {

class Button;
class Canvas;
class Image;
class Text;

class SettingsScreen : public Component {
    VEL_COMPONENT(SettingsScreen)
  public:
    static constexpr int kVolumeStep = 5;
    static constexpr int kSensitivityStep = 10;
    static constexpr int kUiScaleStep = 5;

    void Open();
    void Close();
    bool isOpen() const;
    // The action whose key row waits for a key, or Action::Count.
    Action waitingFor() const { return waiting_; }

    void onStart() override;
    void onUpdate() override;

  private:
    struct Slider {
        Handle<Image> fill;
        Handle<Text> value;
        std::function<int()> get;
        int min = 0, max = 100;
        std::string unit;
    };
    struct Toggle {
        Handle<Text> value;
        std::function<std::string()> get;
    };
    struct KeyRow {
        Action action;
        Handle<Text> label;
    };

    void build();
    Object* element(Object* parent, const std::string& name, float x, float y, float w, float h);
    Text* label(Object* o, const std::string& text, int size, TextAnchor alignment);
    Button* button(Object* parent, const std::string& name, float x, float y, float w, float h,
                   const std::string& caption, std::function<void()> onClick);
    void addSlider(Object* window, int row, const std::string& name, const std::string& caption,
                   Slider slider, std::function<void(int)> set, int step);
    void addToggle(Object* window, int row, const std::string& name, const std::string& caption,
                   std::function<std::string()> get, std::function<void()> flip);
    void refresh();

    Handle<Canvas> canvas_;
    std::vector<Slider> sliders_;
    std::vector<Toggle> toggles_;
    std::vector<KeyRow> keyRows_;
    Action waiting_ = Action::Count;
    bool justArmed_ = false;
};

}  // namespace vel
