/*
 * Tests the main menu's handlers on a menu assembled in code. The fixture wires windows, settings
 * items, stars and labels, stores a score of 700 and runs the first frame, so its tests begin with
 * a menu that has already started and greeted. They call the handlers as the buttons would and let
 * frames or seconds pass where the bar or the stars fill over time. The outcome is read from the
 * widgets, the store, the list of opened addresses and the engine's scene state.
 */
#include <gtest/gtest.h>

#include "menus/MainMenu.h"
#include "platform/UrlOpener.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

struct Menu : ::testing::Test {
    TestWorld world{"MainMenu", "LevelSelection"};
    Engine& engine = *world;
    MainMenu* menu = nullptr;
    Image* bar = nullptr;

    Canvas* window(const std::string& name) {
        auto* c = engine.createObject(name)->addComponent<Canvas>();
        return c;
    }
    void SetUp() override {
        // Empty scene files are enough: the tests need a scene that can be loaded, not its
        // content.
        for (const char* s : {"MainMenu", "LevelSelection"}) world.writeScene(s, R"({"objects": []})");
        // This counter is static and outlives the engine of a single test. Left at 1 by an earlier
        // test, it would keep this menu from greeting.
        MainMenu::isActiveCanvas = 0;
        Object* o = engine.createObject("Menu");
        menu = o->addComponent<MainMenu>();
        menu->canvasRate = window("Rate");
        menu->canvasExit = window("Exit");
        menu->CanvasFreeCash = window("FreeCash");
        menu->CanvasFreeCash->setEnabled(false);
        menu->RewardedCanvas = engine.createObject("Rewarded");
        menu->RateButton = engine.createObject("RateButton");
        menu->_TotalScore = engine.createObject("Score")->addComponent<Text>();
        bar = engine.createObject("Bar")->addComponent<Image>();
        bar->setFillAmount(0.0f);
        menu->SettingBar = bar;
        // The settings bar swaps the last two items: item 4 is there while the bar is closed and
        // item 5 while it is open.
        for (int i = 0; i < 6; ++i) menu->Btns.emplace_back(engine.createObject("Item" + std::to_string(i)));
        for (int i = 0; i < 5; ++i) {
            Object* s = engine.createObject("Star" + std::to_string(i));
            s->addComponent<Image>()->setFillAmount(0.0f);
            menu->myStars.emplace_back(s);
        }
        menu->FeedbackMail = "feedback@velmora.example";
        menu->RateUrl = "https://store.example/velmora";
        // Stored before the first frame, from which the score label takes its text.
        world.store.setInt("TotalScore", 700);
        engine.runFrame();
        menu->RewardedCanvas->setActive(false);  // the player closes the greeting panel
    }
    float starFill(int i) {
        return menu->myStars[static_cast<size_t>(i)]->getComponent<Image>()->fillAmount();
    }
};

TEST_F(Menu, StartsWithTheScoreAndGreetsOncePerRun) {
    EXPECT_EQ(menu->_TotalScore->text, "700");
    EXPECT_EQ(MainMenu::isActiveCanvas, 1);
    EXPECT_FALSE(menu->RateButton->activeSelf());
    // A second menu in the same run stands for a return to the main menu. The first one has
    // already raised isActiveCanvas to 1, so this one switches its greeting panel off.
    Object* again = engine.createObject("Menu2");
    auto* second = again->addComponent<MainMenu>();
    second->RewardedCanvas = engine.createObject("Rewarded2");
    engine.runFrame();
    EXPECT_FALSE(second->RewardedCanvas->activeSelf());  // the second visit is not greeted
}

// The bar moves by a tenth per frame. Items are switched on the way and not at the end, so item 0
// is already visible after two frames.
TEST_F(Menu, TheSettingsBarOpensInTenFramesAndIgnoresPressesWhileMoving) {
    menu->SettingBtn(true);
    engine.runFrames(2);
    EXPECT_TRUE(menu->Btns[0]->activeSelf());
    engine.runFrames(8);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
    EXPECT_FALSE(menu->Btns[4]->activeSelf());
    EXPECT_TRUE(menu->Btns[5]->activeSelf());
    menu->SettingBtn(false);
    engine.runFrames(4);
    menu->SettingBtn(true);  // half closed: ignored
    // Four frames before the ignored press and six after it make the ten a full close needs. Had
    // the press counted, the bar would not be empty here.
    engine.runFrames(6);
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
    EXPECT_FALSE(menu->Btns[0]->activeSelf());
    EXPECT_TRUE(menu->Btns[4]->activeSelf());
    EXPECT_FALSE(menu->Btns[5]->activeSelf());
}

// The line runs between three and four stars: up to three opens a mail, from four on the store
// page. The mail's subject is escaped with %20 for the blank.
TEST_F(Menu, RatingSendsLowMarksByMailAndHighMarksToTheStore) {
    auto& opened = UrlOpener::of(engine).opened();
    menu->Btn_StarsFunc(3);
    menu->Btn_rateGame();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.back(), "mailto:feedback@velmora.example?subject=Velmora%20Review&body=.%0D%0A");
    menu->Btn_StarsFunc(4);
    menu->Btn_rateGame();
    EXPECT_EQ(opened.back(), "https://store.example/velmora");
}

TEST_F(Menu, FiveStarsFillAfterFiftyOneStepsAndShowTheRateButton) {
    menu->Btn_StarsFunc(5);
    // Four repetitions run at once: 12 ticks make 48 steps of 0.02, one more tick passes 51.
    engine.runSeconds(0.5 + 0.1 * 12 + 0.01);
    EXPECT_FALSE(menu->RateButton->activeSelf());
    // 48 steps of 0.02 bring the fill to 0.96, so the fifth star is not yet full.
    EXPECT_LT(starFill(4), 1.0f);
    engine.runSeconds(0.1);
    EXPECT_TRUE(menu->RateButton->activeSelf());
    EXPECT_FLOAT_EQ(starFill(4), 1.0f);
}

// Three seconds are well beyond the time five stars need to fill, so a filling that had started
// would be visible.
TEST_F(Menu, StarOneOnAFreshWindowStartsNoFilling) {
    menu->Btn_StarsFunc(1);
    engine.runSeconds(3.0);
    EXPECT_FLOAT_EQ(starFill(0), 0.0f);
    EXPECT_FALSE(menu->RateButton->activeSelf());
}

// Play is refused while a window is open, and enAbledCanvases frees the menu again. The free score
// adds 300 to the stored 700; ScoreUpdate then brings the label up to date.
TEST_F(Menu, AnOpenWindowKeepsPlayFromLeavingAndFreeCashIsStored) {
    menu->Btn_exitWindow();
    menu->Btn_PlayGame();
    EXPECT_FALSE(engine.sceneLoadPending());
    menu->enAbledCanvases();
    menu->FreeCashNow();
    EXPECT_EQ(world.store.getInt("TotalScore"), 1000);
    menu->ScoreUpdate();
    EXPECT_EQ(menu->_TotalScore->text, "1000");
    menu->Btn_PlayGame();
    engine.runFrame();
    EXPECT_EQ(engine.sceneName(), "LevelSelection");
}

// The blank becomes %20 and not the plus sign of form encoding, while a real plus becomes %2B. A
// letter outside ASCII is escaped byte by byte: é is two bytes in UTF-8 and gives %C3%A9.
TEST(MenuEscape, EscapesLikeAFormValueWithBlanksAsPercentTwenty) {
    EXPECT_EQ(MainMenu::MyEscapeURL("Velmora Review"), "Velmora%20Review");
    EXPECT_EQ(MainMenu::MyEscapeURL("a+b&c=d/é"), "a%2Bb%26c%3Dd%2F%C3%A9");
}

}  // namespace
}  // namespace vel::test
