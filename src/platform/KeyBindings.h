#pragma once
// Which physical keys do what: every action of the animal is bound to keys by their position on
// the keyboard (scancodes, the USB numbering SDL uses), so the key where W sits on a US keyboard
// moves forward on any layout. The names shown to the player come from the current layout.
//  - An action may hold several keys (W and Up); rebinding gives it exactly one.
//  - A key bound to two actions is a conflict: both still fire, and the settings screen shows it.
//  - Stored as text ("Forward=26,82;Back=22,81;..."); text that names unknown actions or bad keys
//    is refused as a whole with the reason, and the bindings stay as they were.
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace vel {

enum class Action { Forward, Back, TurnLeft, TurnRight, Jump, Attack1, Attack2, Boost, Pause, Count };

constexpr int kActionCount = static_cast<int>(Action::Count);

// Scancodes the game names itself (USB usage numbers).
namespace scancode {
constexpr int kA = 4, kD = 7, kJ = 13, kK = 14, kS = 22, kW = 26, kZ = 29;
constexpr int kReturn = 40, kEscape = 41, kSpace = 44;
constexpr int kRight = 79, kLeft = 80, kDown = 81, kUp = 82, kKeypadEnter = 88;
constexpr int kLeftShift = 225;
constexpr int kMax = 512;
}  // namespace scancode

class KeyBindings {
  public:
    using KeyNamer = std::function<std::string(int scancode)>;

    KeyBindings() { reset(); }

    void reset();
    const std::vector<int>& keys(Action a) const { return keys_[index(a)]; }
    // The action now answers to `scancode` alone.
    void rebind(Action a, int scancode);
    // The actions `scancode` is bound to, in action order.
    std::vector<Action> actionsFor(int scancode) const;
    // Other actions sharing one of `a`'s keys.
    std::vector<Action> conflictsOf(Action a) const;
    bool operator==(const KeyBindings& other) const { return keys_ == other.keys_; }

    std::string toText() const;
    // Replaces the bindings from `text`; false with `error` set (and nothing changed) when it is bad.
    bool fromText(const std::string& text, std::string& error);

    // The action's name in the stored text ("Forward"), and for the player ("Move forward").
    static const char* idOf(Action a);
    static const char* titleOf(Action a);
    // The named button an action presses in the game's Input ("Jump"), or nullptr for movement.
    static const char* buttonOf(Action a);
    // The key's name in the current layout: the windowed backend installs the layout's namer;
    // without one the US layout's names are used.
    static std::string keyName(int scancode);
    static void setKeyNamer(KeyNamer namer);

  private:
    static size_t index(Action a) { return static_cast<size_t>(a); }
    std::array<std::vector<int>, kActionCount> keys_;
};

}  // namespace vel
