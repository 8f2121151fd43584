// Downloads: real requests against a server on 127.0.0.1, answered on the main thread in a frame
// step, with the address, size and time limits that keep untrusted servers in check.
#include <gtest/gtest.h>

#include <atomic>
#include <optional>

#include "platform/net/HttpClient.h"
#include "platform/net/LocalHttpServer.h"
#include "platform/net/PictureDecoder.h"
#include "support/TestWorld.h"

namespace vel::test {
namespace {

// Gives each test its own engine, server and client, with the latest answer and the thread that
// delivered it kept for checking.
struct Download : ::testing::Test {
    TestWorld world{"Menu"};
    Engine& engine = *world;
    LocalHttpServer http;
    HttpClient& client = HttpClient::of(engine);
    std::optional<HttpResponse> answer;
    std::thread::id answeredOn;

    void SetUp() override {
        // A client starts out unreachable and would refuse every request below.
        client.setReachable(true);
        http.route("/list", {200, R"({"Items": []})"});
        http.route("/missing", {404, "gone"});
        http.route("/big", {200, std::string(5000, 'x')});
        http.route("/big-chunked", {200, std::string(5000, 'y'), "", /*chunked=*/true});
        // Far longer than the 200 ms timeout used against it. The server waits in 10 ms steps and
        // gives up when stopped, so tearing the fixture down does not take the full delay.
        http.route("/slow", {200, "late", "", false, /*delayMs=*/1500});
        http.route("/to-file", {302, "", "file:///etc/passwd"});
        http.route("/to-list", {302, "", http.url("/list")});
        http.route("/count", {200, "x"});
    }

    // Turns the asynchronous get into a blocking call: it clears the previous answer, sends the
    // request and runs frames until the callback has filled in a new one. Without the reset, a
    // second fetch in the same test would return at once with the old answer.
    void fetch(const std::string& url, HttpOptions options = {}) {
        answer.reset();
        client.get(
            url,
            [this](const HttpResponse& r) {
                answer = r;
                answeredOn = std::this_thread::get_id();
            },
            options);
        ASSERT_TRUE(runFramesUntil(engine, [this] { return answer.has_value(); })) << url;
    }
};

TEST_F(Download, TheBodyArrivesOnTheMainThreadInALaterFrameStepNeverDuringTheCall) {
    bool called = false;
    client.get(http.url("/list"), [&](const HttpResponse&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(client.pending(), 1);
    fetch(http.url("/list"));
    EXPECT_TRUE(answer->ok());
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(answer->body, R"({"Items": []})");
    // The frames run on the test's own thread, so that is where the callback must have been
    // called.
    EXPECT_EQ(answeredOn, std::this_thread::get_id());
    // The first request need not be handed over before the second. Waiting for it lets pending()
    // reach 0, and keeps its callback from outliving the local it writes to.
    ASSERT_TRUE(runFramesUntil(engine, [&] { return called; }));
    EXPECT_EQ(client.pending(), 0);
}

TEST_F(Download, ARedirectToAnotherHttpAddressIsFollowed) {
    fetch(http.url("/to-list"));
    EXPECT_TRUE(answer->ok());
    EXPECT_EQ(answer->body, R"({"Items": []})");
}

TEST_F(Download, AnErrorStatusIsAnHttpErrorNamingTheStatus) {
    fetch(http.url("/missing"));
    EXPECT_FALSE(answer->networkError);
    EXPECT_TRUE(answer->httpError());
    EXPECT_EQ(answer->status, 404);
    EXPECT_NE(answer->error.find("404"), std::string::npos) << answer->error;
}

TEST_F(Download, AnAnswerOverTheSizeLimitIsRefusedNotCutShort) {
    HttpOptions small;
    small.maxBytes = 1000;
    // Both bodies are 5000 bytes. The first announces its length in a header; the chunked one does
    // not, so its size shows only as the data comes in.
    for (const char* path : {"/big", "/big-chunked"}) {
        SCOPED_TRACE(path);
        fetch(http.url(path), small);
        EXPECT_TRUE(answer->networkError);
        EXPECT_TRUE(answer->body.empty());
        EXPECT_NE(answer->error.find("larger than 1000 bytes"), std::string::npos) << answer->error;
    }
}

TEST_F(Download, AServerSlowerThanTheTimeoutGivesANetworkError) {
    HttpOptions quick;
    quick.timeoutMs = 200;
    fetch(http.url("/slow"), quick);
    EXPECT_TRUE(answer->networkError);
    EXPECT_FALSE(answer->error.empty());
}

TEST_F(Download, NothingListeningGivesANetworkError) {
    LocalHttpServer closed;
    // Opening a server and closing it again yields an address with a port that nothing listens on.
    const std::string url = closed.url("/list");
    closed.close();
    fetch(url);
    EXPECT_TRUE(answer->networkError);
}

TEST_F(Download, ARedirectToAFileIsRefused) {
    fetch(http.url("/to-file"));
    EXPECT_FALSE(answer->ok());
    // An entry beginning "root:" would mean that the local file had been read.
    EXPECT_TRUE(answer->body.empty() || answer->body.find("root:") == std::string::npos);
}

TEST_F(Download, OnlyHttpAndHttpsAddressesAreFetched) {
    struct Case {
        const char* url;
        bool fetchable;
    } cases[] = {
        {"http://example.com/list.json", true},
        {"HTTPS://example.com/a.png", true},
        {"file:///etc/passwd", false},
        {"ftp://example.com/list", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"http://", false},
        {"https:///etc/passwd", false},
        {"http://example.com/a b", false},
        {"http://example.com/\n", false},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpClient::isFetchable(c.url), c.fetchable) << c.url;
    // A refused address still gets its answer through the callback, so callers have one path for
    // every outcome.
    fetch("file:///etc/passwd");
    EXPECT_TRUE(answer->networkError);
    EXPECT_NE(answer->error.find("only http and https"), std::string::npos) << answer->error;
}

TEST(DownloadClient, ADownloadThatBeganOverTlsIsNeverRedirectedInTheClear) {
    // The starting scheme decides what a redirect may use: https allows only https, while plain
    // http may stay as it is or move up to https.
    struct Case {
        const char* url;
        std::string allowed;
    } cases[] = {
        {"https://example.com/list.json", "https"},
        {"HTTPS://example.com/a.png", "https"},
        {"http://example.com/list.json", "http,https"},
    };
    for (const Case& c : cases) EXPECT_EQ(HttpClient::redirectProtocols(c.url), c.allowed) << c.url;
}

TEST_F(Download, WithoutANetworkNothingIsSentAndTheAnswerSaysSo) {
    client.setReachable(false);
    fetch(http.url("/count"));
    EXPECT_TRUE(answer->networkError);
    // The server counts each request it reads, so 0 shows that the refusal came from the client
    // itself.
    EXPECT_EQ(http.served("/count"), 0);
}

TEST(DownloadClient, GoingAwayWithARequestInFlightNeverCallsBack) {
    LocalHttpServer http;
    http.route("/slow", {200, "late", "", false, /*delayMs=*/300});
    bool called = false;
    {
        // The inner block destroys the client while the server is still in its 300 ms wait. The
        // server and the flag are declared outside, so both outlive the client and its callback.
        HttpClient client;
        client.setReachable(true);
        client.get(http.url("/slow"), [&](const HttpResponse&) { called = true; });
    }
    EXPECT_FALSE(called);
}

TEST(DownloadClient, AFreshClientSendsNothingUntilTheNetworkIsSwitchedOn) {
    TestWorld world{"Menu"};
    LocalHttpServer http;
    http.route("/list", {200, "x"});
    std::optional<HttpResponse> answer;
    // Unlike the fixture, this leaves out setReachable(true); the route exists, so the error can
    // only come from the client's initial state.
    HttpClient::of(*world).get(http.url("/list"), [&](const HttpResponse& r) { answer = r; });
    ASSERT_TRUE(runFramesUntil(*world, [&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->networkError);
    EXPECT_EQ(http.served("/list"), 0);
}

TEST(PictureDecoding, ASmallPngDecodesToRgbaPixels) {
    DecodedPicture p = decodePicture(kSmallPng);
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.width, 2);
    EXPECT_EQ(p.height, 1);
    // Four bytes per pixel, left to right: opaque red, then blue with its alpha of 128 kept as it
    // is.
    const std::vector<std::uint8_t> expected{255, 0, 0, 255, 0, 0, 255, 128};
    EXPECT_EQ(p.rgba, expected);
}

// A 2 x 2 grey JPEG (libjpeg-turbo, quality 100).
const std::string kSmallJpeg(
    "\xff\xd8\xff\xe0\x00\x10\x4a\x46\x49\x46\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00\xff\xdb\x00\x43"
    "\x00\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
    "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01"
    "\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\x01\xff\xc0\x00\x0b\x08\x00\x02"
    "\x00\x02\x01\x01\x11\x00\xff\xc4\x00\x14\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\x00\x0a\xff\xc4\x00\x14\x10\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
    "\x00\x00\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00\x48\x0f\xff\xd9",
    160);

TEST(PictureDecoding, ASmallJpegDecodesToOpaqueRgbaPixels) {
    DecodedPicture p = decodePicture(kSmallJpeg);
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.width, 2);
    EXPECT_EQ(p.height, 2);
    // 2 x 2 pixels at 4 bytes each, although the JPEG is grey and has no alpha.
    ASSERT_EQ(p.rgba.size(), 16u);
    for (size_t i = 0; i < p.rgba.size(); i += 4) {
        // JPEG is lossy, so the grey level may be off by a little; the alpha is filled in and must
        // be exactly 255.
        EXPECT_NEAR(p.rgba[i], 200, 2);
        EXPECT_EQ(p.rgba[i + 3], 255);
    }
}

TEST(PictureDecoding, BadOrOversizedPicturesAreRefusedBeforeDecoding) {
    PictureLimits tight;
    // Below the 71 bytes of kSmallPng, which decodes under the default limits, so that only this
    // limit can refuse it.
    tight.maxBytes = 50;
    // Each reason is text the error must contain, so a picture refused on other grounds fails the
    // test. Inputs with an explicit length need it because a plain literal ends at its first zero
    // byte: the one that begins with zeros would arrive as an empty string and be refused as
    // "empty". The huge PNG is only 68 bytes long, so its refusal has to come from the dimensions
    // in its header. The PNG cut to 40 bytes keeps that header whole and fails later, on its
    // missing data.
    struct Case {
        std::string bytes;
        PictureLimits limits;
        const char* reason;
    } cases[] = {
        {"", {}, "empty"},
        {"<html>not a picture</html>", {}, "neither PNG nor JPEG"},
        // Formats a general decoder would take, and a downloaded picture must not be.
        {std::string("BM\x36\0\0\0\0\0\0\0\x36\0\0\0", 14), {}, "neither PNG nor JPEG"},
        {"GIF89a\x01\0\x01\0\0\0\0", {}, "neither PNG nor JPEG"},
        {"P6\n1 1\n65535\n\xff\xff", {}, "neither PNG nor JPEG"},
        {"8BPS\0\x01", {}, "neither PNG nor JPEG"},
        {"#?RADIANCE\n", {}, "neither PNG nor JPEG"},
        {std::string("\0\0\x02\0\0\0\0\0\0\0\0\0\x01\0\x01\0\x20\0", 18), {}, "neither PNG nor JPEG"},
        {"\xff\xd8\xff\xe0 a JPEG that stops", {}, "could not be decoded"},
        {kHugePngHeader, {}, "4000 x 4000 pixels"},
        {kSmallPng, tight, "larger than 50 bytes"},
        {kSmallPng.substr(0, 40), {}, "could not be decoded"},
    };
    for (const Case& c : cases) {
        DecodedPicture p = decodePicture(c.bytes, c.limits);
        EXPECT_FALSE(p.ok()) << c.reason;
        EXPECT_NE(p.error.find(c.reason), std::string::npos) << c.reason << ": " << p.error;
        // A refusal hands back no pixels, not even from a picture that broke off part of the way
        // through.
        EXPECT_TRUE(p.rgba.empty());
    }
}

}  // namespace
}  // namespace vel::test
