/*
 * Loads a canvas with two overlapping buttons and checks what a click calls, when it is refused
 * and which button lies under a pointer. The scene binds clicks by object and operation name, and
 * those names are matched against the operations that ClickTarget registers through reflection.
 * ClickTarget writes down each call it gets, so the tests can compare both the order and the
 * arguments.
 */
#include <gtest/gtest.h>

#include "platform/ReflectionBuilder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// Stands in for a game controller: operations with and without an argument.
class ClickTarget : public Component {
    VEL_COMPONENT(ClickTarget)
  public:
    std::vector<std::string> calls;
    void BtnNext() { calls.push_back("BtnNext"); }
    void SelectAnimal(int index) { calls.push_back("SelectAnimal " + std::to_string(index)); }
    void Say(const std::string& text) { calls.push_back("Say " + text); }
};
// A binding in the scene file finds an operation by the string given here, so these strings must
// match the ones in kScene.
VEL_REFLECT(ClickTarget) {
    r.op("BtnNext", &ClickTarget::BtnNext)
        .op("SelectAnimal", &ClickTarget::SelectAnimal)
        .op("Say", &ClickTarget::Say);
}

// Next and Cover share the same centre, and Cover comes later among the siblings, so it lies on
// top. Cover has no Image, yet it must still be found by the pointer.
constexpr const char* kScene = R"({"objects": [
    {"name": "Controller", "components": [{"type": "ClickTarget"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Next", "components": [{"type": "UiRect", "sizeDelta": [200, 80]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Controller", "operation": "BtnNext"},
                                           {"target": "Controller", "operation": "SelectAnimal", "argument": 3},
                                           {"target": "Controller", "operation": "Say", "argument": "hi"}]}]},
        {"name": "Cover", "components": [{"type": "UiRect", "sizeDelta": [100, 40]},
            {"type": "Button", "onClick": [{"target": "Controller", "operation": "Say", "argument": "cover"}]}]}]}]})";

struct Buttons : ::testing::Test {
    TestWorld world{"S"};
    Engine& engine = *world;
    ClickTarget* target = nullptr;
    Button* next = nullptr;
    // The pointers are fetched after the load because they belong to the loaded scene; a test that
    // loads S again must not go on using them.
    void SetUp() override {
        world.writeScene("S", kScene);
        engine.loadSceneNow("S");
        target = engine.find("Controller")->getComponent<ClickTarget>();
        next = engine.find("Next")->getComponent<Button>();
    }
};

TEST_F(Buttons, AClickCallsEachBoundOperationWithItsArgumentThenTheListeners) {
    next->addListener([this] { target->calls.push_back("listener"); });
    EXPECT_TRUE(next->click());
    const std::vector<std::string> expected{"BtnNext", "SelectAnimal 3", "Say hi", "listener"};
    EXPECT_EQ(target->calls, expected);
    // The scene names no image for the button, so it takes the Image on its own object.
    EXPECT_EQ(next->image.get(), engine.find("Next")->getComponent<Image>());
}

TEST_F(Buttons, AButtonThatIsNotInteractableOrNotActiveDoesNothing) {
    next->interactable = false;
    EXPECT_FALSE(next->click());
    // Made interactable again so that the second refusal can come only from the inactive object.
    next->interactable = true;
    next->object().setActive(false);
    EXPECT_FALSE(next->click());
    EXPECT_TRUE(target->calls.empty());
}

TEST_F(Buttons, APointerFindsTheTopmostButtonOnAVisibleCanvas) {
    const glm::vec2 screen{1280, 720};
    // Around the centre (640, 360), Next covers x 540 to 740 and y 320 to 400, and Cover x 590 to
    // 690 and y 340 to 380. So (545, 330) falls inside Next alone, and (10, 10) in neither.
    EXPECT_EQ(Button::at(engine, {640, 360}, screen), engine.find("Cover")->getComponent<Button>());
    EXPECT_EQ(Button::at(engine, {545, 330}, screen), next);  // outside the cover, inside Next
    EXPECT_EQ(Button::at(engine, {10, 10}, screen), nullptr);
    engine.find("Canvas")->getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(Button::at(engine, {640, 360}, screen), nullptr);
}

TEST_F(Buttons, ABindingToAMissingOperationIsRefusedWhenTheSceneLoads) {
    // SetUp has already loaded a good S; this replaces its text with a misspelt operation, so the
    // fault shows at load time and not at the first click.
    world.writeScene("S", R"({"objects": [{"name": "Controller", "components": [{"type": "ClickTarget"}]},
        {"name": "B", "components": [{"type": "Button", "onClick": [{"target": "Controller", "operation": "BtnNxt"}]}]}]})");
    try {
        engine.loadSceneNow("S");
        FAIL() << "the scene loaded";
    } catch (const LoadError& e) {
        EXPECT_NE(std::string(e.what()).find("object 'B', component Button"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("no component on 'Controller' has the operation 'BtnNxt'"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
}  // namespace vel::test
