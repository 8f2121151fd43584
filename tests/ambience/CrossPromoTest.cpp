// The cross promotion: the game list downloaded once per run after a scene load, and the menu slots
// that show another game's picture and open its store page, against a real server on 127.0.0.1.
#include <gtest/gtest.h>

#include "ambience/CrossPromo.h"
#include "ambience/CrossPromotionAd.h"
#include "ambience/JsonHelper.h"
#include "menus/MainMenu.h"
#include "platform/Random.h"
#include "platform/UrlOpener.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LocalHttpServer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RuntimePictures.h"
#include "platform/ui/UiRect.h"
#include "support/SceneDriver.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// Equal to the storePagePrefix and packageId set in SetUp() joined together. A listed game with
// this link counts as the running game, whatever its GameId says.
const std::string kOwnPage = "https://play.example/details?id=com.velmora.test";

// A list object configured against a local server, in a world with two empty scenes. Nothing is
// fetched until a test loads one of them, so routes, stored settings and reachability can still be
// changed first.
struct Promotion : ::testing::Test {
    TestWorld world{"Menu", "Shop"};
    Engine& engine = *world;
    LocalHttpServer http;
    LogCapture log;
    CrossPromo* promo = nullptr;

    // The pictures follow the order of Game's fields: interstitial, banner, native. For "farm" the
    // banner is /farm-b.png on the local server, and the link defaults to the store page ending in
    // id=farm.
    Game game(const std::string& id, const std::string& link = "") {
        return {id, link.empty() ? "https://play.example/details?id=" + id : link,
                http.url("/" + id + "-i.png"), http.url("/" + id + "-b.png"), http.url("/" + id + "-n.png")};
    }
    void serveList(const std::vector<Game>& games) { http.route("/list", {200, JsonHelper::ToJson(games)}); }

    void SetUp() override {
        HttpClient::of(engine).setReachable(true);
        world.writeScene("Menu", R"({"objects": []})");
        world.writeScene("Shop", R"({"objects": []})");
        Object* o = engine.createObject("CrossPromo");
        // Kept inactive until the address and package id are set, so the component never wakes
        // half configured.
        o->setActive(false);
        promo = o->addComponent<CrossPromo>();
        promo->url = http.url("/list");
        promo->storePagePrefix = "https://play.example/details?id=";
        promo->packageId = "com.velmora.test";
        o->setActive(true);
    }
    // A scene load, then frames until the download it started (if any) has been handled.
    void loadScene(const std::string& name) {
        // The download begins within the load itself, so downloading() can be asked right away;
        // when none was started it is false and the wait ends at once. A failed ASSERT here leaves
        // only this helper, and the calling test goes on.
        engine.loadSceneNow(name);
        ASSERT_TRUE(runFramesUntil(engine, [this] { return !promo->downloading(); }));
    }
    // The rectangle, image and button are added before the ad, which works on all three, and the
    // object is activated last so that the ad wakes with its kind already chosen.
    CrossPromotionAd* slot(AdType type) {
        Object* o = engine.createObject("Slot");
        o->setActive(false);
        o->addComponent<UiRect>();
        o->addComponent<Image>();
        o->addComponent<Button>();
        auto* ad = o->addComponent<CrossPromotionAd>();
        ad->adType = type;
        o->setActive(true);
        return ad;
    }
    // Frames until the slot's picture request has been answered.
    void settle() {
        // Without this frame pending() would still be 0 and the wait below would end before the
        // request had been sent. A slot that asks for nothing passes through settle() too, so
        // tests check the server's count or visible() afterwards.
        engine.runFrame();  // the slot's first frame starts its request
        ASSERT_TRUE(runFramesUntil(engine, [this] { return HttpClient::of(engine).pending() == 0; }));
        engine.runFrames(2);
    }
    // Needs full opacity and touch together, because a hidden slot must not swallow touches. A
    // false result can come from either half, so tests that care about opacity check the alpha
    // separately.
    static bool visible(CrossPromotionAd* ad) {
        return ad->icon()->color.a == 1.0f && ad->icon()->raycastTarget;
    }
};

TEST_F(Promotion, TheListIsDownloadedAfterTheFirstSceneLoadAndNeverAgain) {
    serveList({game("racer"), game("farm")});
    EXPECT_FALSE(promo->isloaded);
    loadScene("Menu");
    EXPECT_TRUE(promo->isloaded);
    EXPECT_EQ(promo->loadedGames, (std::vector<Game>{game("racer"), game("farm")}));
    loadScene("Shop");
    loadScene("Menu");
    // Three scene loads but one request: once games are held, later loads do not ask again.
    EXPECT_EQ(http.served("/list"), 1);
    EXPECT_EQ(CrossPromo::ins.get(), promo);  // it survived the loads
}

TEST_F(Promotion, AnEmptyListCountsAsLoadedAndTheNextSceneLoadTriesAgain) {
    // isloaded alone does not stop the next download. An empty answer sets it, yet the following
    // load asks again and finds the one game.
    serveList({});
    loadScene("Menu");
    EXPECT_TRUE(promo->isloaded);
    EXPECT_TRUE(promo->loadedGames.empty());
    serveList({game("farm")});
    loadScene("Shop");
    EXPECT_EQ(http.served("/list"), 2);
    EXPECT_EQ(promo->loadedGames.size(), 1u);
}

// Each failure leaves isloaded false, and the request count rises by exactly one per scene load: a
// failed download is not repeated until another scene is loaded.
TEST_F(Promotion, AFailedOrBrokenDownloadIsLoggedAndRetriedOnTheNextLoad) {
    struct Case {
        Reply reply;
        const char* logged;
    } cases[] = {
        {{500, "oops"}, ": Error: HTTP status 500"},
        {{200, "<html>maintenance</html>"}, "not valid JSON"},
        {{200, std::string(300 * 1024, 'x')}, ": Error: the answer from"},
    };
    int loads = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        http.route("/list", c.reply);
        loadScene("Menu");
        ++loads;
        EXPECT_TRUE(log.contains(c.logged, LogLevel::Error));
        EXPECT_FALSE(promo->isloaded);
        EXPECT_EQ(http.served("/list"), loads);
    }
    serveList({game("farm")});
    loadScene("Shop");
    EXPECT_TRUE(promo->isloaded);
}

TEST_F(Promotion, WithoutANetworkOrWithAdsRemovedNothingIsDownloaded) {
    serveList({game("farm")});
    // One flag drives both settings, so each pass has a single cause: first no network with ads
    // allowed, then a network with ads removed. Both log the same message, which is why the log is
    // cleared at the start of a pass.
    for (bool removedAds : {false, true}) {
        SCOPED_TRACE(removedAds ? "ads removed" : "no network");
        log.clear();
        HttpClient::of(engine).setReachable(removedAds);
        world.store.setInt("RemoveAds", removedAds ? 1 : 0);
        loadScene("Menu");
        EXPECT_TRUE(log.contains("No Internet Connection", LogLevel::Info));
        EXPECT_EQ(http.served("/list"), 0);
    }
}

// The second component gives way within a frame and takes its whole object with it, while `ins`
// keeps pointing at the first.
TEST_F(Promotion, ASecondListObjectGoesAwayAndTheFirstStaysRegistered) {
    engine.createObject("Copy")->addComponent<CrossPromo>();
    engine.runFrame();
    EXPECT_EQ(CrossPromo::ins.get(), promo);
    EXPECT_EQ(engine.find("Copy"), nullptr);
}

TEST_F(Promotion, LoadGameNeverPicksThisGameAndGivesNoneWhenNothingElseIsListed) {
    promo->loadedGames = {game("self", kOwnPage), game("farm")};
    // The choice is random, so it is repeated: if both games could be drawn evenly, 50 draws
    // without this game would have a chance of 1 in 2^50.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(promo->LoadGame()->GameId, "farm");
    promo->loadedGames = {game("self", kOwnPage)};
    EXPECT_FALSE(promo->LoadGame().has_value());
    promo->loadedGames = {};
    EXPECT_FALSE(promo->LoadGame().has_value());
    promo->loadedGames = {game("farm")};
    // The stored setting is looked at on each call, so games already downloaded are no longer
    // handed out either.
    world.store.setInt("RemoveAds", 1);
    EXPECT_FALSE(promo->LoadGame().has_value());
}

TEST_F(Promotion, ASlotShowsThePictureForItsKindAtThePicturesSizeAndOpensTheStorePage) {
    serveList({game("farm")});
    for (const char* p : {"/farm-b.png", "/farm-i.png", "/farm-n.png"}) http.route(p, {200, kSmallPng});
    loadScene("Menu");
    struct Case {
        AdType type;
        const char* path;
    } cases[] = {{AdType::Banner, "/farm-b.png"},
                 {AdType::Intersitital, "/farm-i.png"},
                 {AdType::Native, "/farm-n.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CrossPromotionAd* ad = slot(c.type);
        // Activating the slot hides it straight away, before any frame has run, so no empty image
        // is seen while the picture is on its way.
        EXPECT_FALSE(visible(ad));
        EXPECT_EQ(ad->icon()->color.a, 0.0f);
        settle();
        EXPECT_EQ(http.served(c.path), 1);
        ASSERT_TRUE(visible(ad));
        EXPECT_EQ(ad->picture().width, 2);
        // The rectangle takes the size of the picture, here 2 x 1 pixels.
        EXPECT_EQ(ad->getComponent<UiRect>()->sizeDelta, glm::vec2(2, 1));
        EXPECT_TRUE(ad->getComponent<Button>()->click());
        EXPECT_EQ(UrlOpener::of(engine).opened().back(), "https://play.example/details?id=farm");
    }
}

TEST_F(Promotion, ASlotOpenedBeforeTheListArrivedStaysInvisibleAndAsksForNothing) {
    serveList({game("farm")});
    http.route("/farm-b.png", {200, kSmallPng});
    // Loads directly instead of through loadScene(), which would wait for the list and so miss the
    // moment being tested.
    engine.loadSceneNow("Menu");
    CrossPromotionAd* early = slot(AdType::Banner);  // the menu opens while the list is on its way
    ASSERT_TRUE(runFramesUntil(engine, [this] { return promo->isloaded; }));
    settle();
    EXPECT_FALSE(visible(early));
    EXPECT_EQ(http.served("/farm-b.png"), 0);
    // The slot looked for a game once, found none and does not look again when the list arrives,
    // so its button has no page to open.
    early->getComponent<Button>()->click();
    EXPECT_TRUE(UrlOpener::of(engine).opened().empty());
}

TEST_F(Promotion, APictureThatFailsOrIsNotAcceptableLeavesTheSlotInvisible) {
    // Three stages of refusal: the server's status, the kind of the data, and the size that the
    // picture's header announces. The list stays loaded throughout; each case changes the route
    // and creates a new slot to make a new request.
    struct Case {
        Reply reply;
        const char* logged;
    } cases[] = {
        {{404, "gone"}, "HTTP status 404"},
        {{200, "<html>not a picture</html>"}, "neither PNG nor JPEG"},
        {{200, kHugePngHeader}, "4000 x 4000 pixels"},
    };
    serveList({game("farm")});
    loadScene("Menu");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        http.route("/farm-b.png", c.reply);
        CrossPromotionAd* ad = slot(AdType::Banner);
        settle();
        EXPECT_TRUE(log.contains(c.logged, LogLevel::Error));
        EXPECT_FALSE(visible(ad));
    }
}

TEST_F(Promotion, WithAdsRemovedASlotIsSwitchedOffAtCreation) {
    world.store.setInt("RemoveAds", 1);
    CrossPromotionAd* ad = slot(AdType::Banner);
    // No frame is run before this check: the slot switches its object off while it is being
    // activated.
    EXPECT_FALSE(ad->object().activeSelf());
}

TEST_F(Promotion, TwoSlotsOnOneScreenPickTheirGamesIndependently) {
    serveList({game("racer"), game("farm")});
    http.route("/racer-b.png", {200, kSmallPng});
    http.route("/farm-i.png", {200, kSmallPng});
    loadScene("Menu");
    int pick = 0;
    // Replaces chance by the sequence lo, lo + 1, lo and so on, so the first slot gets the first
    // game and the second slot the second. Only those two pictures have routes, so swapped picks
    // would also leave the slots invisible. The source refers to the local `pick`, so nothing may
    // draw after the test body ends.
    Random::of(engine).setSource([&](int lo, int) { return lo + (pick++ % 2); });
    CrossPromotionAd* banner = slot(AdType::Banner);
    CrossPromotionAd* interstitial = slot(AdType::Intersitital);
    settle();
    ASSERT_TRUE(banner->game() && interstitial->game());
    EXPECT_EQ(banner->game()->GameId, "racer");
    EXPECT_EQ(interstitial->game()->GameId, "farm");
    EXPECT_TRUE(visible(banner));
    EXPECT_TRUE(visible(interstitial));
}

// The menu as shipped: its promotion slot and list object, with the list address a setting.
struct MenuPromotion : ::testing::Test {
    GameWorld game;
    Engine& engine = *game.engine;
    LocalHttpServer http;
    const glm::vec2 screen{1280, 720};

    void SetUp() override {
        // A static outlives each test's world, so it is reset before and after to keep one test's
        // menu state out of the next.
        MainMenu::isActiveCanvas = 0;
        HttpClient::of(engine).setReachable(true);  // as in a window
    }
    void TearDown() override { MainMenu::isActiveCanvas = 0; }
    // Can be called repeatedly: a window that is missing or inactive is skipped, so later visits
    // go straight to the menu.
    void openMenu() {
        engine.loadSceneNow("MainMenu");
        engine.runFrames(2);
        // The consent question, the greeting and the calendar come only on the first visit of a run.
        for (const char* button :
             {"Consent/Window/Yes", "RewardedPanel/Window/Close", "DailyRewards/Window/Panel/CloseWindow"})
            if (Object* o = objectAt(engine, button); o && o->activeInHierarchy()) press(engine, button);
        engine.runFrame();
    }
    // Looked up anew on each call, because loading the menu again replaces its objects and a
    // pointer kept across openMenu() would dangle.
    CrossPromotionAd* slot() {
        Object* o = objectAt(engine, "MenuCanvas/PromoBanner");
        return o ? o->getComponent<CrossPromotionAd>() : nullptr;
    }
    glm::vec2 slotCentre() {
        const Rect r = slot()->getComponent<UiRect>()->screenRect(screen);
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
};

TEST_F(MenuPromotion, ShippedWithoutAListAddressTheSlotFetchesNothingStaysHiddenAndCatchesNoTouch) {
    openMenu();
    ASSERT_NE(CrossPromo::ins.get(), nullptr);
    EXPECT_TRUE(CrossPromo::ins->url.empty());
    ASSERT_NE(slot(), nullptr);
    engine.runFrames(30);
    EXPECT_EQ(HttpClient::of(engine).pending(), 0);
    EXPECT_FALSE(CrossPromo::ins->isloaded);
    EXPECT_EQ(slot()->icon()->color.a, 0.0f);
    // Touching the blank spot reaches neither the slot's button nor anything under it.
    Button* under = Button::at(engine, slotCentre(), screen);
    // The message is evaluated only when the check fails, so `under` is not null when its name is
    // read.
    EXPECT_EQ(under, nullptr) << under->object().name();
    EXPECT_TRUE(UrlOpener::of(engine).opened().empty());
}

TEST_F(MenuPromotion, WithAListAddressTheNextMenuShowsTheDownloadedPictureAndItsTouchOpensTheStore) {
    // Only the banner address is filled in, as that is the one picture the menu's slot asks for.
    http.route("/list", {200, JsonHelper::ToJson({Game{"farm", "https://play.example/details?id=farm", "",
                                                       http.url("/farm-b.png"), ""}})});
    http.route("/farm-b.png", {200, kSmallPng});
    openMenu();
    // The list object comes into being with the first menu and survives later loads, so an address
    // set here is still there when the next load starts the download.
    CrossPromo::ins->url = http.url("/list");  // the setting, as a maker would fill it in
    openMenu();  // the list comes with this load; this menu opened before it arrived
    ASSERT_TRUE(runFramesUntil(engine, [] { return CrossPromo::ins->isloaded; }));
    EXPECT_EQ(slot()->icon()->color.a, 0.0f);
    // A third visit is needed because a slot picks its game when it opens. This one finds the list
    // already held, which is why /list is still served only once.
    openMenu();
    ASSERT_TRUE(runFramesUntil(engine, [&] { return HttpClient::of(engine).pending() == 0; }));
    engine.runFrames(2);
    EXPECT_EQ(http.served("/list"), 1);
    EXPECT_EQ(http.served("/farm-b.png"), 1);
    Image* icon = slot()->icon();
    EXPECT_EQ(icon->color.a, 1.0f);
    // The downloaded picture is registered under a sprite name, and the icon refers to it by that
    // name.
    const RuntimePicture* shown = RuntimePictures::of(engine).find(icon->sprite);
    ASSERT_NE(shown, nullptr) << "the slot draws the downloaded picture";
    EXPECT_EQ(shown->width, 2);
    Button* b = Button::at(engine, slotCentre(), screen);
    ASSERT_NE(b, nullptr);
    b->click();
    EXPECT_EQ(UrlOpener::of(engine).opened().back(), "https://play.example/details?id=farm");
}

}  // namespace
}  // namespace vel::test
