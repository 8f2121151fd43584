/*
 * Tests the consent prompt over whole runs of the game, from the first question to later starts
 * that reuse the stored answer. Each GameRun builds its own store and engine over a directory on
 * disk, so two runs on one directory behave like closing and reopening the game. The tests press
 * the dialog's operations by name and then compare three things: the stored "UserConsent" value,
 * the simulated service's requests and the dialog's active state.
 */
#include <gtest/gtest.h>

#include "ads/Allads.h"
#include "ads/UserConsentSeting.h"
#include "platform/Log.h"
#include "platform/UrlOpener.h"
#include "support/SimulatedAds.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// The early menu scene: the facade, and the prompt with its dialog (inactive in the scene).
constexpr const char* kMenu = R"({"objects": [
    {"name": "AdsManager", "components": [{"type": "Allads"}]},
    {"name": "Consent", "components": [{"type": "UserConsentSeting", "consentPopUp": "ConsentPopUp",
                                         "privacyPolicyUrl": "https://velmora.example/privacy"}]},
    {"name": "ConsentPopUp", "active": false, "children": [{"name": "Yes"}, {"name": "No"}]}
]})";

// One run of the game over a progress store file that outlives the run.
struct GameRun {
    // Declared before the engine, which is built on it: members are destroyed in reverse order, so
    // the store outlives the engine.
    std::unique_ptr<ProgressStore> store;
    std::unique_ptr<Engine> engine;
    explicit GameRun(const TempDir& dir) {
        store = std::make_unique<ProgressStore>(dir.file("progress.db"));
        EngineConfig config;
        config.assetsDir = dir.path().string();
        engine = std::make_unique<Engine>(config, *store);
        // Loading the scene does not yet open the dialog; tests run a frame for that.
        engine->loadSceneNow("MainMenu");
    }
    SimulatedAdMediation& ads() { return simulatedMediation(*engine); }
    // An ordinary search could miss the dialog, which is inactive both before the question and
    // after the answer.
    Object* popUp() { return engine->findIncludingInactive("ConsentPopUp"); }
    // As the dialog's buttons do: the operation by name on the prompt's object.
    void press(const std::string& operation) { engine->find("Consent")->sendMessage(operation, {}, true); }
};

// Only writes the scene files. Each test creates its own GameRun, so it can replace a scene first
// or start several runs.
struct ConsentPrompt : ::testing::Test {
    void SetUp() override {
        dir.write("scenes/catalogue.json", R"({"scenes": ["MainMenu", "LevelSelection"]})");
        dir.write("scenes/MainMenu.json", kMenu);
        dir.write("scenes/LevelSelection.json", R"({"objects": [{"name": "Levels"}]})");
    }
    TempDir dir;
};

TEST_F(ConsentPrompt, TheFirstRunAsksAndWaitsForTheAnswer) {
    GameRun run(dir);
    EXPECT_FALSE(run.popUp()->activeSelf()) << "the dialog opens at the prompt's first activation";
    run.engine->runFrame();
    EXPECT_TRUE(run.popUp()->activeInHierarchy());
    EXPECT_FALSE(run.ads().isInitialized());
    // Thirty more frames make sure that no delayed start goes ahead without an answer.
    run.engine->runFrames(30);
    EXPECT_FALSE(run.ads().isInitialized()) << "nothing starts the service but an answer";
}

TEST_F(ConsentPrompt, EitherAnswerIsStoredStartsTheServiceOnceAndClosesTheDialog) {
    struct Case {
        const char* button;
        int stored;
    };
    const Case cases[] = {{"SetYesConsent", 1}, {"SetNOConsent", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Each answer needs a directory of its own; with a shared one, the second case would find
        // the first answer stored and would not ask.
        TempDir fresh;
        fresh.write("scenes/catalogue.json", R"({"scenes": ["MainMenu"]})");
        fresh.write("scenes/MainMenu.json", kMenu);
        GameRun run(fresh);
        run.engine->runFrame();
        run.press(c.button);
        EXPECT_EQ(run.store->getInt("UserConsent"), c.stored);
        EXPECT_EQ(run.ads().initializeCount(), 1);
        // The optional separates "no" from "never told": refusing must give false, not an empty
        // value.
        EXPECT_EQ(run.ads().initializedConsent(), std::optional<bool>(c.stored == 1));
        EXPECT_FALSE(run.popUp()->activeSelf());
        // The answer reaches the service before it starts.
        const auto& r = run.ads().requests();
        // Exactly two requests, with consent first.
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(r[0].kind, AdRequestKind::Consent);
        EXPECT_EQ(r[1].kind, AdRequestKind::Initialize);
    }
}

TEST_F(ConsentPrompt, RefusingStillLetsAdsRun) {
    GameRun run(dir);
    run.engine->runFrame();
    run.press("SetNOConsent");
    // The interstitial is requested after a refusal and must still be served, since "no" sets the
    // consent value but does not keep the service off.
    Allads::instance->AdmobInt();
    ASSERT_EQ(run.ads().requestsOf(AdRequestKind::Interstitial).size(), 1u);
    EXPECT_TRUE(run.ads().requestsOf(AdRequestKind::Interstitial)[0].served);
}

TEST_F(ConsentPrompt, AnAdAskedForBeforeTheAnswerGoesToTheServiceUnchanged) {
    GameRun run(dir);
    run.engine->runFrame();
    // The dialog is still open here. The facade passes the request on without checking for an
    // answer, and the service records it as not served.
    Allads::instance->AdmobBannershow();
    auto banners = run.ads().requestsOf(AdRequestKind::ShowBanner);
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_FALSE(banners[0].served) << "the service serves nothing before it is started";
}

TEST_F(ConsentPrompt, TheNextRunDoesNotAskAndStartsTheServiceAtOnce) {
    {
        // The inner scope ends the first run, closing its engine and store before the second opens
        // the same file.
        GameRun first(dir);
        first.engine->runFrame();
        first.press("SetYesConsent");
    }
    GameRun second(dir);
    second.engine->runFrame();
    EXPECT_FALSE(second.popUp()->activeSelf());
    EXPECT_EQ(second.ads().initializeCount(), 1);
    // The stored answer still reaches the service at its start, although no separate consent
    // request is recorded.
    EXPECT_EQ(second.ads().initializedConsent(), std::optional<bool>(true));
    EXPECT_TRUE(second.ads().requestsOf(AdRequestKind::Consent).empty()) << "nobody was asked";
}

TEST_F(ConsentPrompt, ReturningToTheMenuInTheSameRunDoesNotStartTheServiceAgain) {
    GameRun run(dir);
    run.engine->runFrame();
    run.press("SetYesConsent");
    // Two round trips bring the menu's prompt back twice, each time with the answer already stored
    // and the service already running.
    for (const char* scene : {"LevelSelection", "MainMenu", "LevelSelection", "MainMenu"}) {
        run.engine->loadScene(scene);
        // One frame carries out the load, and the second gives the new scene's prompt time to act.
        run.engine->runFrames(2);
    }
    EXPECT_EQ(run.engine->sceneName(), "MainMenu");
    EXPECT_EQ(run.ads().initializeCount(), 1);
    EXPECT_FALSE(run.popUp()->activeSelf());
}

TEST_F(ConsentPrompt, WithoutItsDialogThePromptSaysSoAndLeavesAdsOff) {
    // Replaces the menu before the run is created, because GameRun loads it in its constructor.
    dir.write("scenes/MainMenu.json", R"({"objects": [
        {"name": "AdsManager", "components": [{"type": "Allads"}]},
        {"name": "Consent", "components": [{"type": "UserConsentSeting"}]}]})");
    // Capturing starts before the run, so an error logged during loading would be caught as well.
    LogCapture log;
    GameRun run(dir);
    run.engine->runFrame();
    EXPECT_TRUE(log.contains("UserConsentSeting on 'Consent': consentPopUp is not set", LogLevel::Error));
    EXPECT_FALSE(run.ads().isInitialized());
}

TEST_F(ConsentPrompt, ThePrivacyPolicyOpensWithThePlatformsOpener) {
    GameRun run(dir);
    run.engine->runFrame();
    run.press("PrivacyPolice");
    EXPECT_EQ(UrlOpener::of(*run.engine).opened(),
              std::vector<std::string>{"https://velmora.example/privacy"});
    // The dialog stays open, so the player can still answer after reading.
    EXPECT_TRUE(run.popUp()->activeSelf()) << "reading the policy does not answer the question";
}

TEST_F(ConsentPrompt, APrivacyPolicyAddressThatIsNoWebPageIsRefused) {
    const char* bad[] = {"", "file:///etc/passwd", "mailto:someone@velmora.example"};
    GameRun run(dir);
    // Works on the component directly, because the address has to change between calls.
    auto* prompt = run.engine->find("Consent")->getComponent<UserConsentSeting>();
    for (const char* address : bad) {
        SCOPED_TRACE(address);
        prompt->privacyPolicyUrl = address;
        // A new capture for each address means every one must log its own error; a line from an
        // earlier pass cannot satisfy the check.
        LogCapture log;
        prompt->PrivacyPolice();
        EXPECT_TRUE(log.contains("is not a web address", LogLevel::Error));
    }
    // Checked once after the loop, this covers all three addresses: none of them reached the
    // opener.
    EXPECT_TRUE(UrlOpener::of(*run.engine).opened().empty());
}

}  // namespace
}  // namespace vel::test
