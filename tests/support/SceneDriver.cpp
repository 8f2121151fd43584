/*
 * Both button presses and text reads go through objectAt, which picks a root by name and searches
 * the rest of the path from its transform.
 */
#include "support/SceneDriver.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace vel::test {

Object* objectAt(Engine& engine, const std::string& path) {
    // "Menu/Play" gives root "Menu" and remainder "Play"; without a slash the whole path is the
    // root's name.
    const auto slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (Object* root : engine.rootObjects()) {
        if (root->name() != rootName) continue;
        if (slash == std::string::npos) return root;
        if (Transform* t = root->transform().find(path.substr(slash + 1))) return t->object();
    }
    return nullptr;
}

void press(Engine& engine, const std::string& path) {
    Object* o = objectAt(engine, path);
    // A failed ASSERT only returns from press; the calling test carries on.
    ASSERT_NE(o, nullptr) << "no object at " << path;
    auto* button = o->getComponent<Button>();
    ASSERT_NE(button, nullptr) << path << " is not a button";
    EXPECT_TRUE(button->click()) << path << " did not take the press";
}

std::string textAt(Engine& engine, const std::string& path) {
    Object* o = objectAt(engine, path);
    auto* text = o ? o->getComponent<Text>() : nullptr;
    return text ? text->text : std::string();
}

}  // namespace vel::test
