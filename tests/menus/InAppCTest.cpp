// The animal shop: stepping through the animals, prices and ownership, buying, the video bonus
// and play, on a shop built in code with six animals.
#include <gtest/gtest.h>

#include "menus/InAppC.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"
#include "player/mySkin.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// The position in this list is the animal's index, so it has to stay in step with kPrices. The
// same string is both the material's name and the store key under which ownership is kept: buying
// animal 1 writes 1 under "LionSkin".
const char* const kSkins[] = {"TigerSkin",   "LionSkin",    "LeopardSkin",
                              "CheetahSkin", "PantherSkin", "SnowTigerSkin"};
// Animal 0 costs nothing and its label reads " Free"; an animal not yet owned shows a colon and
// its price, such as ":500".
const int kPrices[] = {0, 500, 1000, 2000, 4000, 8000};

// Fixture that wires a shop by hand but runs no frame. Each test first puts what it needs into the
// store and then calls start(), because the shop's first frame already works with those values.
struct Shop : ::testing::Test {
    TestWorld world{"LevelSelection"};
    Engine& engine = *world;
    InAppC* shop = nullptr;

    Object* make(const std::string& name, bool active = true) {
        Object* o = engine.createObject(name);
        o->setActive(active);
        return o;
    }
    void SetUp() override {
        // PlayGame asks for this scene, so it must exist as a file. It is empty so that the load
        // adds no objects of its own to the test.
        world.writeScene("LevelSelection", R"({"objects": []})");
        shop = engine.createObject("Shop")->addComponent<InAppC>();
        Object* p1 = make("Player1");
        // The second model starts hidden because animals 0 to 2 are shown on the first one; it
        // takes over from animal 3 on.
        Object* p2 = make("Player2", false);
        shop->Player1 = p1;
        shop->Player2 = p2;
        shop->meshPlayer1 = p1->addComponent<MeshRenderer>();
        shop->meshPlayer2 = p2->addComponent<MeshRenderer>();
        for (int i = 0; i < 6; ++i) {
            shop->PlayerMatrials.push_back(MaterialRef::named(kSkins[i]));
            shop->PlayerPrice.push_back(kPrices[i]);
            // Dot 0 alone starts lit, matching the shop's starting index of 0.
            shop->_Dots.emplace_back(make("Dot" + std::to_string(i), i == 0));
        }
        // This is the last index and not a count: 5 stands for six animals, and the material,
        // price and dot lists each need one entry more than this number.
        shop->LastPlayerIndex = 5;
        shop->PlayButton = make("Play");
        shop->BuyButton = make("Buy", false);
        shop->NotEnoughPop = make("NotEnough", false);
        shop->BuyPop = make("BuyPop", false);
        shop->RewardedVideoPop = make("RewardedPop", false);
        shop->txtPricePlayer = make("Price")->addComponent<Text>();
        shop->TotalScre = make("Balance")->addComponent<Text>();
    }
    // The balance goes into the store before the frame runs, so the shop starts up with it.
    void start(int balance) {
        world.store.setInt("TotalScore", balance);
        engine.runFrame();
    }
    // Moves with the shop's own buttons, so labels, dots and models change just as they do for a
    // player. Call it with the pop-ups closed and an index from 0 to 5; otherwise the index never
    // reaches the target and the loop does not end.
    void stepTo(int index) {
        while (shop->IndexPlayer < index) shop->NextPlayer();
        while (shop->IndexPlayer > index) shop->BackPlayer();
    }
    bool shown(const Handle<Object>& o) { return o->activeSelf(); }
    // Gives the index of the lit dot if exactly one is lit, and -2 otherwise. With dots 1 and 2
    // both lit the count is 2 and the result is -2, which matches no animal, so a dot left on
    // fails the check as surely as a missing one.
    int litDot() {
        int lit = -1, count = 0;
        for (int i = 0; i < 6; ++i)
            if (shop->_Dots[static_cast<size_t>(i)]->activeSelf()) lit = i, ++count;
        return count == 1 ? lit : -2;
    }
    std::string price() { return shop->txtPricePlayer->text; }
};

TEST_F(Shop, StepsThroughTheAnimalsWithOneDotLitAndStopsAtBothEnds) {
    start(0);
    for (int i = 1; i <= 5; ++i) {
        shop->NextPlayer();
        EXPECT_EQ(shop->IndexPlayer, i);
        EXPECT_EQ(litDot(), i);
        EXPECT_EQ(price(), ":" + std::to_string(kPrices[i]));
    }
    // A text the shop never writes, so the ":8000" below has to come from the next press and not
    // from the step that reached the last animal.
    shop->txtPricePlayer->text = "stale";
    shop->NextPlayer();  // at the last animal: no wrap, but its state is shown again
    EXPECT_EQ(shop->IndexPlayer, 5);
    EXPECT_EQ(litDot(), 5);
    EXPECT_EQ(price(), ":8000");
    stepTo(0);
    shop->BackPlayer();
    EXPECT_EQ(shop->IndexPlayer, 0);
    EXPECT_EQ(litDot(), 0);
}

TEST_F(Shop, BackToTheFirstAnimalShowsPlayAndFreeWithoutAnyStoredKey) {
    start(0);
    shop->NextPlayer();
    ASSERT_TRUE(shown(shop->BuyButton));
    shop->BackPlayer();
    EXPECT_TRUE(shown(shop->PlayButton));
    EXPECT_FALSE(shown(shop->BuyButton));
    EXPECT_EQ(price(), " Free");
    // The first animal counts as owned without a record, and walking past it must not create one.
    EXPECT_FALSE(world.store.hasKey("TigerSkin"));
}

// The cases sit around the price of animal 2, which is 1000: 999 falls short, while 1000 itself is
// already enough. Whichever pop-up opens, the buy button and the model give way to it.
TEST_F(Shop, TheBuyButtonComparesTheBalanceWithThePriceAndHidesTheModel) {
    struct Case {
        int balance;
        bool confirms;
    };
    // The three cases share one shop. After the first, the index is already 2 and stepTo does
    // nothing, so each pass must end with its pop-up closed and the buy button back.
    for (Case c : {Case{999, false}, Case{1000, true}, Case{1001, true}}) {
        SCOPED_TRACE(c.balance);
        world.store.setInt("TotalScore", c.balance);
        engine.runFrame();
        stepTo(2);
        shop->CheckBuyButton();
        EXPECT_EQ(shown(shop->BuyPop), c.confirms);
        EXPECT_EQ(shown(shop->NotEnoughPop), !c.confirms);
        EXPECT_FALSE(shown(shop->BuyButton));
        EXPECT_FALSE(shown(shop->Player1));
        if (c.confirms)
            shop->CLoseBuyPop();
        else
            shop->CLoseNotEnough();
        EXPECT_TRUE(shown(shop->BuyButton));  // closing always brings the buy button back
        EXPECT_TRUE(shown(shop->Player1));
    }
}

// The price is a threshold and not a charge: with 800 in the store, buying the animal for 500
// leaves 800.
TEST_F(Shop, BuyingKeepsTheBalanceAndTheAnimalStaysOwned) {
    start(800);
    stepTo(1);
    shop->CheckBuyButton();
    shop->BuyPlayerNow();
    EXPECT_EQ(world.store.getInt("TotalScore"), 800);
    EXPECT_EQ(world.store.getInt("LionSkin"), 1);
    EXPECT_TRUE(shown(shop->PlayButton));
    EXPECT_FALSE(shown(shop->BuyPop));
    EXPECT_TRUE(shown(shop->Player1));
    // Leaving the animal and coming back makes the shop work out its state anew, so the " Free"
    // label then rests on the stored ownership and not on what the purchase left on screen.
    stepTo(2);
    EXPECT_EQ(price(), ":1000");
    stepTo(1);
    EXPECT_EQ(price(), " Free");
    EXPECT_TRUE(shown(shop->PlayButton));
}

TEST_F(Shop, TheConfirmationAloneCannotBuyWhatTheBalanceDoesNotReach) {
    start(100);
    stepTo(3);
    LogCapture log;
    // Called without CheckBuyButton before it, with 100 against a price of 2000. The purchase has
    // to compare the balance itself instead of relying on the pop-up having been opened properly.
    shop->BuyPlayerNow();
    EXPECT_FALSE(world.store.hasKey("CheetahSkin"));
    EXPECT_TRUE(log.contains("not bought", LogLevel::Error));
}

// WatchVideoNow is the reward step itself: each call adds 300 to the stored total at once, so no
// video has to run here.
TEST_F(Shop, TwoVideoBonusesFromNothingMakeSixHundredAndTheBalanceFollowsTheStore) {
    start(0);
    stepTo(1);
    shop->CheckBuyButton();
    shop->WatchVideoNow();
    EXPECT_FALSE(shown(shop->NotEnoughPop));
    EXPECT_TRUE(shown(shop->RewardedVideoPop));
    shop->CLoseRewardedPop();
    EXPECT_TRUE(shown(shop->BuyButton));
    shop->WatchVideoNow();
    EXPECT_EQ(world.store.getInt("TotalScore"), 600);
    engine.runFrame();
    EXPECT_EQ(shop->TotalScre->text, "600");
    // Written past the shop, straight into the store. A shop that kept its own running total would
    // still show 600 after the next frame.
    world.store.setInt("TotalScore", 650);  // a prize claimed elsewhere
    engine.runFrame();
    EXPECT_EQ(shop->TotalScre->text, "650");
    shop->CheckBuyButton();
    EXPECT_TRUE(shown(shop->BuyPop));  // the price of 500 is reached by what is shown
}

TEST_F(Shop, WhileAPopUpIsOpenTheCarouselDoesNotMove) {
    start(0);
    stepTo(2);
    for (Handle<Object> pop : {shop->NotEnoughPop, shop->BuyPop, shop->RewardedVideoPop}) {
        SCOPED_TRACE(pop->name());
        // The pop-up is switched on directly, without CheckBuyButton, so the carousel must look at
        // whether the pop-up is active and not at a note made when it was opened.
        pop->setActive(true);
        shop->NextPlayer();
        shop->BackPlayer();
        EXPECT_EQ(shop->IndexPlayer, 2);
        EXPECT_EQ(litDot(), 2);
        pop->setActive(false);
    }
}

// Animals 0 to 2 are dressed on the first model and animal 3 on the second. The model that steps
// back keeps its last skin, which is why meshPlayer1 still has "LeopardSkin" after the switch.
TEST_F(Shop, TheFourthAnimalMovesTheDisplayToTheSecondModelWithItsSkin) {
    start(0);
    stepTo(2);
    EXPECT_EQ(shop->meshPlayer1->material.name(), "LeopardSkin");
    shop->NextPlayer();
    EXPECT_FALSE(shown(shop->Player1));
    EXPECT_TRUE(shown(shop->Player2));
    EXPECT_EQ(shop->meshPlayer2->material.name(), "CheetahSkin");
    EXPECT_EQ(shop->meshPlayer1->material.name(), "LeopardSkin");
    // With a balance of 0 this opens the "not enough" pop-up, so CLoseNotEnough is the matching
    // way out below.
    shop->CheckBuyButton();
    EXPECT_FALSE(shown(shop->Player2));  // the pop-up hides the model in front
    EXPECT_FALSE(shown(shop->Player1));
    shop->BackPlayer();  // a pop-up is open: nothing
    shop->CLoseNotEnough();
    EXPECT_TRUE(shown(shop->Player2));
    shop->BackPlayer();
    EXPECT_TRUE(shown(shop->Player1));
    EXPECT_FALSE(shown(shop->Player2));
}

TEST_F(Shop, PlayStoresTheOwnedAnimalAndTheGameDressesThePlayerInItsSkin) {
    // 9000 covers the dearest animal, which costs 8000.
    start(9000);
    stepTo(5);
    shop->CheckBuyButton();
    shop->BuyPlayerNow();
    shop->PlayGame();
    EXPECT_EQ(world.store.getInt("PlayerIndex"), 5);
    EXPECT_TRUE(engine.sceneLoadPending());
    engine.runFrame();  // the shop's scene goes first; objects made before the load would go with it

    // The player animal's skin reads the same key and list.
    Object* animal = engine.createObject("PlayerAnimal");
    auto* renderer = animal->addComponent<MeshRenderer>();
    auto* skin = animal->addComponent<mySkin>();
    skin->mesh = renderer;
    for (const char* s : kSkins) skin->myMaterials.push_back(MaterialRef::named(s));
    // The skin component picks its material in its first frame: the stored index 5 selects the
    // sixth entry. This works as long as its list has the same order as the shop's.
    engine.runFrame();
    EXPECT_EQ(renderer->material.name(), "SnowTigerSkin");
}

TEST_F(Shop, PlayRefusesAnAnimalThatWasNotBought) {
    // The balance would cover the price of 4000, so the refusal rests on missing ownership and not
    // on missing score.
    start(9000);
    stepTo(4);
    LogCapture log;
    shop->PlayGame();
    EXPECT_FALSE(world.store.hasKey("PlayerIndex"));
    EXPECT_FALSE(engine.sceneLoadPending());
    EXPECT_TRUE(log.contains("play refused", LogLevel::Error));
}

// Ownership is read as 0 for not owned and 1 for owned. For the 7 stored here neither case
// applies, and the buttons and price of the animal shown before stay on screen.
TEST_F(Shop, AnOwnershipKeyOtherThanZeroOrOneLeavesTheButtonsAsTheyAre) {
    world.store.setInt("LeopardSkin", 7);
    start(0);
    stepTo(1);
    ASSERT_TRUE(shown(shop->BuyButton));
    shop->NextPlayer();
    EXPECT_TRUE(shown(shop->BuyButton));
    // Animal 2 would read ":1000"; the ":500" is still that of animal 1.
    EXPECT_EQ(price(), ":500");
    EXPECT_FALSE(shop->owns(2));
}

// A LastPlayerIndex of 2 needs three entries in each list. One material and no dots are reported
// by name and count, while the three prices are sufficient.
TEST(ShopSetUp, TooFewMaterialsPricesOrDotsAreNamedInTheLog) {
    TestWorld world;
    LogCapture log;
    auto* shop = world->createObject("Shop")->addComponent<InAppC>();
    shop->LastPlayerIndex = 2;
    shop->PlayerMatrials = {MaterialRef::named("TigerSkin")};
    shop->PlayerPrice = {0, 10, 20};
    // The lists are checked in the shop's first frame, so they have to be filled before it.
    world->runFrame();
    EXPECT_TRUE(log.contains("Animal shop 'Shop': PlayerMatrials has 1 entries but LastPlayerIndex 2 needs 3",
                             LogLevel::Error));
    EXPECT_TRUE(log.contains("_Dots has 0 entries", LogLevel::Error));
    shop->NextPlayer();  // an animal without a material: nothing breaks
    shop->CheckBuyButton();
    EXPECT_EQ(shop->IndexPlayer, 1);
}

}  // namespace
}  // namespace vel::test
