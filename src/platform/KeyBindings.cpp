/*
 * Keeps the list of key codes behind each action and turns it into stored text and back. An
 * action's number is its position both in the table at the top and in keys_, so no separate lookup
 * ties the two together. Parsing fills a second set of bindings and copies it over only when all
 * entries have passed. Display names come from one namer shared by all instances, with a built-in
 * US table as the fallback.
 */
#include "platform/KeyBindings.h"

#include <algorithm>
#include <sstream>

namespace vel {

namespace {

struct ActionInfo {
    const char* id;
    const char* title;
    const char* button;
    std::vector<int> defaults;
};

// Entries must stand in the order of the Action enum, because callers pick them by the action's
// number. Being a local static, the table is built on first use, so bindings created during static
// initialisation find it ready.
const std::array<ActionInfo, kActionCount>& actionInfo() {
    using namespace scancode;
    static const std::array<ActionInfo, kActionCount> info{{
        {"Forward", "Move forward", nullptr, {kW, kUp}},
        {"Back", "Move back", nullptr, {kS, kDown}},
        {"TurnLeft", "Turn left", nullptr, {kA, kLeft}},
        {"TurnRight", "Turn right", nullptr, {kD, kRight}},
        {"Jump", "Jump", "Jump", {kSpace}},
        {"Attack1", "Bite", "Attack1", {kJ}},
        {"Attack2", "Second attack", "Attack2", {kK}},
        {"Boost", "Boost", "Boost", {kLeftShift}},
        {"Pause", "Pause", "Escape", {kEscape}},
    }};
    return info;
}

// Holds an empty function until setKeyNamer is called, which keyName tests for.
KeyBindings::KeyNamer& namer() {
    static KeyBindings::KeyNamer n;
    return n;
}

// Letters start at 4, so 26 gives 'A' + 22 = 'W'. Digits run 1 to 9 from 30 to 38 with 0 after
// them at 39, which is why 0 needs its own line. F keys subtract 57: 58 is F1 and 69 is F12.
std::string usName(int code) {
    if (code >= 4 && code <= 29) return std::string(1, static_cast<char>('A' + code - 4));
    if (code >= 30 && code <= 38) return std::string(1, static_cast<char>('1' + code - 30));
    if (code == 39) return "0";
    if (code >= 58 && code <= 69) return "F" + std::to_string(code - 57);
    switch (code) {
        case 40:
            return "Return";
        case 41:
            return "Escape";
        case 42:
            return "Backspace";
        case 43:
            return "Tab";
        case 44:
            return "Space";
        case 79:
            return "Right";
        case 80:
            return "Left";
        case 81:
            return "Down";
        case 82:
            return "Up";
        case 88:
            return "Keypad Enter";
        case 224:
            return "Left Ctrl";
        case 225:
            return "Left Shift";
        case 226:
            return "Left Alt";
        case 228:
            return "Right Ctrl";
        case 229:
            return "Right Shift";
        case 230:
            return "Right Alt";
        default:
            return "Key " + std::to_string(code);
    }
}

}  // namespace

void KeyBindings::reset() {
    for (int i = 0; i < kActionCount; ++i)
        keys_[static_cast<size_t>(i)] = actionInfo()[static_cast<size_t>(i)].defaults;
}

// A code outside 1..kMax-1 is ignored without notice. Other actions that hold the code keep it;
// conflictsOf reports them afterwards.
void KeyBindings::rebind(Action a, int code) {
    if (code <= 0 || code >= scancode::kMax) return;
    keys_[index(a)] = {code};
}

std::vector<Action> KeyBindings::actionsFor(int code) const {
    std::vector<Action> out;
    for (int i = 0; i < kActionCount; ++i) {
        const auto& k = keys_[static_cast<size_t>(i)];
        if (std::find(k.begin(), k.end(), code) != k.end()) out.push_back(static_cast<Action>(i));
    }
    return out;
}

// Looks up each key of `a` in turn. An action that shares two keys with `a` is listed once, at the
// place of the first shared key.
std::vector<Action> KeyBindings::conflictsOf(Action a) const {
    std::vector<Action> out;
    for (int code : keys(a))
        for (Action other : actionsFor(code))
            if (other != a && std::find(out.begin(), out.end(), other) == out.end()) out.push_back(other);
    return out;
}

// Separators go before each item except the first, so the text has no trailing ';' or ','. Entries
// come out in action order, in the form fromText reads.
std::string KeyBindings::toText() const {
    std::string text;
    for (int i = 0; i < kActionCount; ++i) {
        if (i) text += ';';
        text += actionInfo()[static_cast<size_t>(i)].id;
        text += '=';
        const auto& k = keys_[static_cast<size_t>(i)];
        for (size_t j = 0; j < k.size(); ++j) text += (j ? "," : "") + std::to_string(k[j]);
    }
    return text;
}

bool KeyBindings::fromText(const std::string& text, std::string& error) {
    KeyBindings parsed;  // actions the text leaves out keep their defaults
    std::stringstream entries(text);
    std::string entry;
    while (std::getline(entries, entry, ';')) {
        // Stray or trailing semicolons are harmless, and an empty text succeeds with all defaults.
        if (entry.empty()) continue;
        const size_t eq = entry.find('=');
        // Without an '=', eq is npos and the id becomes the whole entry, which the error message
        // below then quotes.
        const std::string id = entry.substr(0, eq);
        auto it = std::find_if(actionInfo().begin(), actionInfo().end(),
                               [&](const ActionInfo& i) { return id == i.id; });
        if (eq == std::string::npos || it == actionInfo().end()) {
            error = "unknown action \"" + id + "\" in the key bindings";
            return false;
        }
        std::vector<int> codes;
        std::stringstream list(entry.substr(eq + 1));
        std::string number;
        while (std::getline(list, number, ',')) {
            int code = 0;
            try {
                size_t used = 0;
                code = std::stoi(number, &used);
                // stoi stops at the first character it can't use: "26x" gives 26 with 2 of 3
                // characters used, so it is turned into 0. Zero is the common mark for a bad
                // number, refused by the range check below.
                if (used != number.size()) code = 0;
            } catch (const std::exception&) {
                code = 0;
            }
            if (code <= 0 || code >= scancode::kMax) {
                error = "the key \"" + number + "\" of " + id + " is not a key number";
                return false;
            }
            codes.push_back(code);
        }
        // "Jump=" gets here, as an empty list yields no numbers at all.
        if (codes.empty()) {
            error = "no key for " + id + " in the key bindings";
            return false;
        }
        // If an action appears twice, the later entry replaces the earlier one.
        parsed.keys_[static_cast<size_t>(it - actionInfo().begin())] = codes;
    }
    keys_ = parsed.keys_;
    return true;
}

const char* KeyBindings::idOf(Action a) {
    return actionInfo()[index(a)].id;
}
const char* KeyBindings::titleOf(Action a) {
    return actionInfo()[index(a)].title;
}
const char* KeyBindings::buttonOf(Action a) {
    return actionInfo()[index(a)].button;
}

std::string KeyBindings::keyName(int code) {
    if (namer()) {
        std::string n = namer()(code);
        if (!n.empty()) return n;
    }
    return usName(code);
}

void KeyBindings::setKeyNamer(KeyNamer n) {
    namer() = std::move(n);
}

}  // namespace vel
