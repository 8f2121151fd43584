// What the windowed UI draws and how its buttons take the mouse and fingers, read without a window.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/ReflectionBuilder.h"
#include "platform/gui/Gui.h"
#include "platform/sdl/UiFrame.h"
#include "platform/sdl/UiPointer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiRect.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

class UiPresses : public Component {
    VEL_COMPONENT(UiPresses)
  public:
    // One entry is added per click that is run, in order and with repeats kept. An empty list
    // therefore means that no click has been carried out, even if one is still waiting in the
    // pointer.
    std::vector<std::string> calls;
    void Press(const std::string& what) { calls.push_back(what); }
};
VEL_REFLECT(UiPresses) {
    // The scene's onClick entries find the method by this name, and their argument arrives as the
    // string: a click on Play adds "play".
    r.op("Press", &UiPresses::Press);
}

// Draws through Gui instead of a canvas, which gives the frame something that has to come after
// the canvases, whatever their sorting order.
class UiGuiLabel : public Component {
    VEL_COMPONENT(UiGuiLabel)
  public:
    void onGui() override { Gui(*this).label({5, 5, 100, 20}, "on top"); }
};
VEL_REFLECT(UiGuiLabel) {}

// A menu over a HUD; a list of levels in a scroll view that shows 100 of its 300 pixels.
constexpr const char* kScene = R"({"objects": [
    {"name": "Game", "components": [{"type": "UiPresses"}, {"type": "UiGuiLabel"}]},
    {"name": "Menu", "components": [{"type": "Canvas", "sortingOrder": 5}], "children": [
        {"name": "Window", "components": [{"type": "UiRect", "sizeDelta": [400, 300]}, {"type": "Image", "color": [0.1, 0.2, 0.1, 1]}],
         "children": [
            {"name": "Play", "components": [{"type": "UiRect", "sizeDelta": [200, 60]}, {"type": "Image", "color": [1, 0.5, 0, 1]},
                {"type": "Button", "onClick": [{"target": "Game", "operation": "Press", "argument": "play"}]}],
             "children": [{"name": "Label", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                                           {"type": "Text", "text": "PLAY", "fontSize": 26}]}]}]}]},
    {"name": "HUD", "components": [{"type": "Canvas", "sortingOrder": 0}], "children": [
        {"name": "Score", "components": [{"type": "UiRect"}, {"type": "Text", "text": "0"}]},
        {"name": "Behind", "components": [{"type": "UiRect", "sizeDelta": [600, 400]}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Game", "operation": "Press", "argument": "behind"}]}]}]},
    {"name": "Hidden", "components": [{"type": "Canvas", "sortingOrder": 9, "enabled": false}], "children": [
        {"name": "Ghost", "components": [{"type": "UiRect"}, {"type": "Image"}]}]},
    {"name": "Levels", "components": [{"type": "Canvas", "sortingOrder": 1}], "children": [
        {"name": "View", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                         "anchoredPosition": [0, 0], "sizeDelta": [200, 100]},
                                        {"type": "ScrollRect", "content": "Levels/View/Content"}],
         "children": [{"name": "Content", "components": [{"type": "UiRect", "sizeDelta": [200, 300]}], "children": [
            {"name": "Level3", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                               "anchoredPosition": [0, 200], "sizeDelta": [200, 100]}, {"type": "Image"},
                {"type": "Button", "onClick": [{"target": "Game", "operation": "Press", "argument": "level 3"}]}]}]}]}]}
]})";

// GoogleTest builds a new fixture for each test, so clicks, held pointers and scroll positions do
// not carry over. The order of the members matters: engine is taken from world, and pointer is
// built on engine.
struct UiFrame : ::testing::Test {
    TestWorld world{"Menu"};
    Engine& engine = *world;
    const glm::vec2 screen{1280.0f, 720.0f};
    ui::UiPointer pointer{engine};
    UiPresses* game = nullptr;
    void SetUp() override {
        // The scene text has to be stored under this name before the next line can load it.
        world.writeScene("Menu", kScene);
        engine.loadSceneNow("Menu");
        engine.runFrame();
        // The component belongs to the loaded scene, so it can only be looked up after the load,
        // and the fixture does not own it.
        game = engine.find("Game")->getComponent<UiPresses>();
    }
    // Keeps the drawing order and repeats an owner that has several steps, so a clipping view
    // shows up once where its clip begins and once where it ends.
    std::vector<std::string> owners(const std::vector<ui::UiStep>& steps) {
        std::vector<std::string> out;
        for (auto& s : steps) out.push_back(s.owner);
        return out;
    }
    // Takes the first step that matches both owner and kind, as the name alone does not tell apart
    // the two steps of an owner like View. The result refers into the caller's list and lasts only
    // as long as that list.
    const ui::UiStep& stepOf(const std::vector<ui::UiStep>& steps, const std::string& owner,
                             ui::UiStep::Kind kind) {
        auto it = std::find_if(steps.begin(), steps.end(),
                               [&](auto& s) { return s.owner == owner && s.kind == kind; });
        EXPECT_NE(it, steps.end()) << owner;
        return *it;
    }
};

TEST_F(UiFrame, CanvasesDrawInSortingOrderParentsUnderChildrenAndTheGuiOnTop) {
    const auto steps = ui::collectUiFrame(engine, screen, &pointer);
    // HUD has order 0, Levels 1 and Menu 5, which gives the three groups; the Gui label, owned by
    // Game, follows them. Content has no picture or text and adds no step. Level3 is listed
    // although it starts below the view, because the clip steps around it do the cutting, not the
    // collecting.
    const std::vector<std::string> expected{"Score",  "Behind", "View",  "Level3", "View",
                                            "Window", "Play",   "Label", "Game"};
    EXPECT_EQ(owners(steps), expected);  // the hidden canvas draws nothing
    EXPECT_EQ(steps.front().text, "0");
    EXPECT_EQ(steps[2].kind, ui::UiStep::Kind::ClipBegin);
    EXPECT_EQ(steps[4].kind, ui::UiStep::Kind::ClipEnd);
    EXPECT_EQ(steps.back().text, "on top");
}

TEST_F(UiFrame, TextAndButtonCornersGrowWithTheWindowAsTheRectanglesDo) {
    const auto small = ui::collectUiFrame(engine, screen, nullptr);
    // Twice 1280 by 720 is 2560 by 1440, so the scale is 2 in both directions: the 26 pixel label
    // becomes 52 and its rectangle twice as wide.
    const auto big = ui::collectUiFrame(engine, screen * 2.0f, nullptr);
    const auto& label = stepOf(small, "Label", ui::UiStep::Kind::Text);
    const auto& bigLabel = stepOf(big, "Label", ui::UiStep::Kind::Text);
    EXPECT_FLOAT_EQ(label.textLook.size, 26.0f);
    EXPECT_FLOAT_EQ(bigLabel.textLook.size, 52.0f);
    EXPECT_FLOAT_EQ(bigLabel.rect.width, label.rect.width * 2.0f);
    EXPECT_GT(stepOf(small, "Play", ui::UiStep::Kind::Picture).look.rounding, 0.0f);
    EXPECT_EQ(stepOf(small, "Window", ui::UiStep::Kind::Picture).look.rounding,
              0.0f);  // plain panels keep square corners
}

TEST_F(UiFrame, AClickIsDownAndUpOnTheSameButtonAndRunsBeforeTheNextFrame) {
    const glm::vec2 play = engine.find("Play")->getComponent<UiRect>()->screenRect(screen).center();
    EXPECT_TRUE(pointer.down(ui::UiPointer::kMouse, play, screen));
    // Between down and up the button is drawn in its pressed tint, worked out from the colour the
    // scene gives Play. The temporary step list lives until the whole comparison is done, so
    // reading a colour out of it here is fine.
    EXPECT_EQ(
        ui::tintFor(ui::ButtonLook::Pressed, {1, 0.5f, 0, 1}),
        stepOf(ui::collectUiFrame(engine, screen, &pointer), "Play", ui::UiStep::Kind::Picture).look.color);
    // The release lands 5 pixels off in each direction, at (645, 365), still well inside the 200
    // by 60 button. A small slip of the hand is still a click.
    EXPECT_TRUE(pointer.up(ui::UiPointer::kMouse, play + glm::vec2(5.0f), screen));
    EXPECT_TRUE(game->calls.empty());  // not in the middle of the window's events
    pointer.runClicks();
    EXPECT_EQ(game->calls, std::vector<std::string>{"play"});
    // Running the clicks also empties the queue, so a second call must not press the button again.
    pointer.runClicks();
    EXPECT_EQ(game->calls.size(), 1u);
}

TEST_F(UiFrame, LiftingOffTheButtonCancelsAndMissesAreLeftToTheGame) {
    const glm::vec2 play = engine.find("Play")->getComponent<UiRect>()->screenRect(screen).center();
    EXPECT_TRUE(pointer.down(7, play, screen));  // a finger
    // The release is far from any picture, yet it is still reported as the UI's, because the UI
    // took this pointer's press. Where the finger lifts only decides whether there is a click.
    EXPECT_TRUE(pointer.up(7, {5.0f, 400.0f}, screen));
    pointer.runClicks();
    EXPECT_TRUE(game->calls.empty());
    // This is (790, 460): inside the 400 by 300 window, which reaches to (840, 510), but outside
    // Play, which ends at (740, 390).
    const glm::vec2 window = screen * 0.5f + glm::vec2(150.0f, 100.0f);
    EXPECT_TRUE(pointer.down(2, window, screen));  // on the window: the UI's, but no button to click
    EXPECT_TRUE(pointer.up(2, window, screen));
    pointer.runClicks();
    EXPECT_TRUE(game->calls.empty());
    // Empty sky: the game's attack.
    EXPECT_FALSE(pointer.down(ui::UiPointer::kMouse, {1200.0f, 20.0f}, screen));
    // The press was not taken, so the release of the same pointer is not taken either and the game
    // gets both halves.
    EXPECT_FALSE(pointer.up(ui::UiPointer::kMouse, {1200.0f, 20.0f}, screen));
}

TEST_F(UiFrame, TheTopmostPictureTakesThePointerSoAWindowShieldsTheButtonsBelowIt) {
    const glm::vec2 centre = screen * 0.5f;
    // A null button has two meanings here: a picture without a button caught the point, or nothing
    // did. That is why catches is checked as well as buttonAt.
    struct Case {
        glm::vec2 point;
        const char* button;                                // nullptr: no button takes it
    } cases[] = {{centre, "Play"},                         // the label belongs to its button
                 {centre + glm::vec2(150, 100), nullptr},  // the window, over the button behind it
                 {centre + glm::vec2(250, 0), "Behind"},   // beside the window
                 {centre + glm::vec2(0, 250), nullptr}};   // empty screen
    for (const Case& c : cases) {
        // Only the last point, (640, 610), is free, as Behind ends at y 560. Comparing floats
        // exactly works because both sides come from the same sum.
        EXPECT_EQ(pointer.catches(c.point, screen), c.point != centre + glm::vec2(0, 250));
        Button* b = pointer.buttonAt(c.point, screen);
        if (!c.button)
            EXPECT_EQ(b, nullptr) << c.point.x << "," << c.point.y;
        else
            EXPECT_EQ(b ? b->object().name() : std::string("none"), c.button);
    }
}

TEST_F(UiFrame, TheMouseOverAButtonBrightensItAndADisabledOneIsDimmed) {
    auto* playButton = engine.find("Play")->getComponent<Button>();
    pointer.moveMouse(engine.find("Play")->getComponent<UiRect>()->screenRect(screen).center());
    // moveMouse is not given the screen size, so the button under the mouse is worked out here,
    // and the call has to follow the move.
    pointer.updateHover(screen);
    EXPECT_EQ(pointer.lookOf(*playButton), ui::ButtonLook::Hovered);
    playButton->interactable = false;
    // The mouse has not moved and is still over the button, so this shows that being disabled wins
    // over being hovered.
    pointer.updateHover(screen);
    EXPECT_EQ(pointer.lookOf(*playButton), ui::ButtonLook::Disabled);
    // The colour is copied out because the step list is a temporary that ends with this statement.
    const glm::vec4 dimmed =
        stepOf(ui::collectUiFrame(engine, screen, &pointer), "Play", ui::UiStep::Kind::Picture).look.color;
    // Play's own red and alpha are both 1, so any dimming of either one shows as a value below 1.
    EXPECT_LT(dimmed.w, 1.0f);
    EXPECT_LT(dimmed.x, 1.0f);
}

TEST_F(UiFrame, AScrollViewShowsAndClicksOnlyWhatIsInsideItAndTheWheelScrollsIt) {
    auto* view = engine.find("View")->getComponent<ScrollRect>();
    auto* level3 = engine.find("Level3")->getComponent<UiRect>();
    // Scrolled to the top, level 3 hangs below the view.
    const glm::vec2 below = level3->screenRect(screen).center();
    // The centre is about (100, 250), while the view covers only y 0 to 100. The button's
    // rectangle is there but clipped away, and no other picture lies under the point, so the press
    // is not taken.
    EXPECT_FALSE(pointer.down(1, below, screen));
    // The content is 300 high in a view of 100, so it can move by 200 at most. Ten notches must
    // stop at that end, where the normalized position is 0.
    EXPECT_TRUE(pointer.scroll({50.0f, 50.0f}, -10.0f, screen));  // wheel down, all the way
    EXPECT_FLOAT_EQ(view->verticalNormalizedPosition, 0.0f);
    // The rectangle has to be read again, since scrolling moves it: level 3 goes up by 200, and
    // its centre from y 250 to y 50.
    const Rect shown = level3->screenRect(screen);
    EXPECT_TRUE(engine.find("View")->getComponent<UiRect>()->screenRect(screen).contains(shown.center()));
    EXPECT_TRUE(pointer.down(1, shown.center(), screen));
    EXPECT_TRUE(pointer.up(1, shown.center(), screen));
    pointer.runClicks();
    EXPECT_EQ(game->calls, std::vector<std::string>{"level 3"});
    // At x 900 the wheel is outside the view, which is 200 wide, so the UI does not take it.
    EXPECT_FALSE(pointer.scroll({900.0f, 50.0f}, 1.0f, screen));
}

}  // namespace
}  // namespace vel::test
