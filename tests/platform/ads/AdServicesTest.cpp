/*
 * Tests the registry through which an engine reaches its ad services, and the two helpers that
 * turn network numbers and SDK messages into text for people. Each engine has its own registry,
 * filled with simulated services in a test world. Ads finished there reach their handlers when the
 * engine runs a frame.
 */
#include <gtest/gtest.h>

#include "platform/ads/AdNetwork.h"
#include "support/SimulatedAds.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

TEST(AdServicesRegistry, OneRegistryPerEngineWithSimulatedServicesByDefault) {
    TestWorld world;
    AdServices& first = AdServices::of(*world);
    EXPECT_EQ(&AdServices::of(*world), &first);
    EXPECT_NE(dynamic_cast<SimulatedAdMediation*>(&first.mediation()), nullptr);
    EXPECT_NE(dynamic_cast<SimulatedStartApp*>(&first.startApp()), nullptr);
    TestWorld other;
    EXPECT_NE(&AdServices::of(*other), &first);
}

TEST(AdServicesRegistry, FinishedAdsAreDeliveredBeforeTheFrameSteps) {
    TestWorld world;
    Engine& engine = *world;
    auto& ads = simulatedMediation(engine);
    ads.initialize();
    // No frame count is negative, so a handler that never ran cannot pass for one that ran in
    // frame 1.
    long long heardInFrame = -1;
    ads.showRewardedVideo([&](bool) { heardInFrame = engine.time().frameCount; });
    engine.runFrame();
    EXPECT_EQ(heardInFrame, 1);
}

TEST(AdServicesRegistry, AnEmptyReplacementIsRefused) {
    TestWorld world;
    AdServices& services = AdServices::of(*world);
    AdMediationService* before = &services.mediation();
    // Null leaves the old service in place, which matters because mediation() hands out a
    // reference and so must have an object behind it.
    services.setMediation(nullptr);
    services.setStartApp(nullptr);
    EXPECT_EQ(&services.mediation(), before);
}

TEST(AdNetworkNames, TheServiceNamesEveryNetworkItNumbers) {
    // Numbers 0 to 7 have names of their own, -1 stands for the mediation as a whole, and an
    // unknown number is spelt out, as 12 becomes "network 12".
    const std::pair<int, const char*> names[] = {
        {0, "AdMob"},  {1, "Vungle"},   {2, "AdColony"}, {3, "Chartboost"}, {4, "EngineVendor"},
        {5, "Heyzap"}, {6, "AppLovin"}, {7, "Facebook"}, {-1, "mediation"}, {12, "network 12"}};
    for (auto [number, name] : names) EXPECT_EQ(adNetworkName(number), name) << number;
}

TEST(AdTextForLog, SdkMessagesKeepTheirWordsButLoseIdsKeysAndLineBreaks) {
    struct Case {
        std::string in, out;
    };
    // Short numbers such as the 30 in "30 s" stay, while the nine-digit app id goes. A run of
    // "\r\n\t" becomes one space, and 300 characters are cut to 197 plus three dots, 200 in all.
    const Case cases[] = {
        {"No fill", "No fill"},
        {"timeout after 30 s", "timeout after 30 s"},
        {"bad unit ca-app-pub-3940256099942544/1033173712", "bad unit [redacted]"},
        {"app 207845211 not active", "app [redacted] not active"},
        {"key=AbCdEfGhIjKlMnOpQrSt12 rejected", "[redacted] rejected"},
        {"line one\nline two\r\n\tend", "line one line two end"},
        {"", ""},
        {std::string(300, 'x'), std::string(197, 'x') + "..."},
    };
    for (const Case& c : cases) EXPECT_EQ(adTextForLog(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace vel::test
