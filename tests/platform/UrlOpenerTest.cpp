/*
 * Tests which addresses the opener accepts, what it records in a headless run, and what it tells
 * the player when nothing can open the address. The first two tests start no program. The last one
 * turns launching on and swaps PATH, so that xdg-open is first missing and then a script that
 * gives up. A program that cannot be started makes open() return false at once, while one that
 * starts and then fails shows up only as a notice after later frames.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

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

// Runs with PATH set to `path` for the length of a test.
struct PathSetTo {
    // getenv gives null for an unset variable, and a std::string must not be built from null, so
    // an unset PATH is kept as an empty string.
    explicit PathSetTo(const std::string& path) : old_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        setenv("PATH", path.c_str(), 1);
    }
    ~PathSetTo() { setenv("PATH", old_.c_str(), 1); }
    std::string old_;
};

TEST(UrlOpener, ThePlayerIsToldWhenNoProgramCanOpenTheAddress) {
    TestWorld world;
    UrlOpener& opener = UrlOpener::of(*world);
    opener.setLaunchesHandler(true);
    EXPECT_EQ(opener.notice(), "");
    {
        PathSetTo nowhere(world.dir.path().string());  // no xdg-open here
        LogCapture log;
        EXPECT_FALSE(opener.open("https://velmora.example/games"));
        EXPECT_TRUE(log.contains("xdg-open cannot be started", LogLevel::Error));
    }
    EXPECT_EQ(opener.notice(), "No web browser could be started to open the page.");
    {
        // An xdg-open that finds no program for the address, as it reports that.
        world.dir.write("bin/xdg-open", "#!/bin/sh\nexit 3\n");
        // The script needs its execute permission before it can be started as a program.
        std::filesystem::permissions(world.dir.file("bin/xdg-open"), std::filesystem::perms::owner_all);
        // The script's directory comes first, so it is found ahead of an xdg-open installed in
        // /bin or /usr/bin.
        PathSetTo fake(world.dir.file("bin") + ":/bin:/usr/bin");
        EXPECT_TRUE(opener.open("mailto:team@velmora.example"));
        // The script's exit code arrives after open() has returned, so frames must run until it is
        // noticed: up to 200 passes of 10 ms, about 2 s. The browser notice left by the first half
        // does not contain "mail", so it cannot end the wait early.
        for (int i = 0; i < 200 && opener.notice().find("mail") == std::string::npos; ++i) {
            usleep(10000);
            world->runFrame();
        }
    }
    EXPECT_EQ(opener.notice(), "No mail program could be started to write the e-mail.");
}

}  // namespace
}  // namespace vel::test
