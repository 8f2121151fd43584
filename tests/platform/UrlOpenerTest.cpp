#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/UrlOpener.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

TEST(UrlOpener, OnlyWebAndMailAddressesWithoutBlanksAreOpenable) {
    const std::pair<const char*, bool> cases[] = {
        {"https://velmora.example/privacy", true},
        {"HTTP://velmora.example", true},
        {"mailto:team@velmora.example?subject=Hi", true},
        {"https://", false},
        {"https:///path", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://velmora.example/a b", false},
        {"https://velmora.example/\n", false},
        {"", false},
        {"mailto:", false},
    };
    for (auto [address, ok] : cases) EXPECT_EQ(UrlOpener::isOpenable(address), ok) << address;
}

TEST(UrlOpener, HeadlessRunsRecordAddressesAndRefuseBadOnesWithAnError) {
    TestWorld world;
    UrlOpener& opener = UrlOpener::of(*world);
    EXPECT_EQ(&UrlOpener::of(*world), &opener);
    LogCapture log;
    EXPECT_TRUE(opener.open("https://velmora.example/privacy"));
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_EQ(opener.opened(), std::vector<std::string>{"https://velmora.example/privacy"});
    EXPECT_TRUE(
        log.contains("'file:///etc/passwd' is not an http, https or mailto address", LogLevel::Error));
}

}  // namespace
}  // namespace vel::test
