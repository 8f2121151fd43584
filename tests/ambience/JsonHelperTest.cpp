// The cross promotion's game list as it comes from the maker's server: read strictly, because it
// is untrusted, and written back in the same wrapped form.
#include <gtest/gtest.h>

#include "ambience/JsonHelper.h"

namespace vel::test {
namespace {

// Between them the two games cover all fields filled and some left empty. kFarm also has a plain
// http picture address, which is accepted like https.
const Game kRacer{"racer", "https://play.example/racer", "https://cdn.example/racer-i.png",
                  "https://cdn.example/racer-b.png", "https://cdn.example/racer-n.png"};
const Game kFarm{"farm", "https://play.example/farm", "", "http://cdn.example/farm-b.png", ""};

// Unknown members are passed over both beside "Items" (Version) and inside a game (Stars). The
// second game omits two pictures, and these come back as empty strings, not as an error.
TEST(GameList, ReadsTheItemsInDocumentOrderAndIgnoresOtherMembers) {
    const GameList list = JsonHelper::FromJson(R"({"Version": 3, "Items": [
        {"GameId": "racer", "GameLink": "https://play.example/racer", "Interstitial": "https://cdn.example/racer-i.png",
         "Banner": "https://cdn.example/racer-b.png", "Native": "https://cdn.example/racer-n.png", "Stars": 5},
        {"GameId": "farm", "GameLink": "https://play.example/farm", "Banner": "http://cdn.example/farm-b.png"}]})");
    ASSERT_TRUE(list.ok()) << list.error;
    EXPECT_EQ(list.games, (std::vector<Game>{kRacer, kFarm}));
    EXPECT_TRUE(list.skipped.empty());
}

TEST(GameList, WritingAndReadingBackGivesTheSameGames) {
    const std::vector<Game> games{kRacer, kFarm};
    for (bool pretty : {false, true}) {
        const std::string text = JsonHelper::ToJson(games, pretty);
        // Only the pretty form contains line breaks, and both forms must read back to the same
        // games.
        EXPECT_EQ(text.find('\n') != std::string::npos, pretty);
        EXPECT_EQ(JsonHelper::FromJson(text).games, games);
    }
    EXPECT_EQ(JsonHelper::ToJson({}), R"({"Items":[]})");
}

TEST(GameList, ABrokenDocumentIsRefusedAsAWholeNamingWhatIsWrong) {
    // The 40 nested arrays sit in a member that would otherwise be ignored: the limit of 16 levels
    // holds for the whole document, not just for "Items".
    std::string deep = R"({"Items": [], "x": )" + std::string(40, '[') + std::string(40, ']') + "}";
    std::string many = R"({"Items": [)";
    // Every entry is acceptable by itself; the 201st breaks the limit of 200.
    for (int i = 0; i < 201; ++i) many += std::string(i ? "," : "") + R"({"GameLink": "https://a.example/"})";
    many += "]}";
    // The size limit counts raw text: 300 * 1024 = 307,200 characters exceed 262,144 although
    // nearly all are spaces before a valid list. Games are numbered from 0 in the messages, so the
    // 7 after one good entry is game 1.
    struct Case {
        std::string json;
        const char* reason;
    } cases[] = {
        {"", "not valid JSON"},
        {R"({"Items": [)", "not valid JSON"},
        {"[]", "no \"Items\" array"},
        {R"({"items": []})", "no \"Items\" array"},
        {R"({"Items": {"GameId": "x"}})", "no \"Items\" array"},
        {R"({"Items": [{"GameLink": "https://a.example/"}, 7]})", "game 1 of the game list is not an object"},
        {R"({"Items": [{"GameId": 12}]})", "game 0 of the game list: \"GameId\" is not a string"},
        {R"({"Items": [{"Banner": ")" + std::string(3000, 'b') + R"("}]})", "\"Banner\" is longer than 2048"},
        {std::string(300 * 1024, ' ') + R"({"Items": []})", "more than 262144"},
        {deep, "nested more than 16 levels"},
        {many, "201 games, more than 200"},
    };
    for (const Case& c : cases) {
        const GameList list = JsonHelper::FromJson(c.json);
        EXPECT_FALSE(list.ok()) << c.reason;
        EXPECT_NE(list.error.find(c.reason), std::string::npos) << c.reason << " / " << list.error;
        // Holds even where a good game came before the bad entry: a refused document hands out
        // nothing.
        EXPECT_TRUE(list.games.empty());
    }
}

TEST(GameList, AGameWithAnAddressThatIsNotHttpIsLeftOutAndTheRestKept) {
    // The "js" delimiter is needed because alert(1)" contains the two characters that would end a
    // plain raw string. A missing link is treated like a wrong one, whereas a missing picture is
    // allowed. Each game left out adds one message, in document order.
    const GameList list = JsonHelper::FromJson(R"js({"Items": [
        {"GameId": "shell", "GameLink": "javascript:alert(1)"},
        {"GameId": "local", "GameLink": "https://play.example/local", "Banner": "file:///etc/passwd"},
        {"GameId": "nolink", "Banner": "https://cdn.example/b.png"},
        {"GameId": "farm", "GameLink": "https://play.example/farm", "Banner": "http://cdn.example/farm-b.png"}]})js");
    ASSERT_TRUE(list.ok()) << list.error;
    EXPECT_EQ(list.games, (std::vector<Game>{kFarm}));
    ASSERT_EQ(list.skipped.size(), 3u);
    EXPECT_NE(list.skipped[0].find("\"shell\") left out: \"GameLink\""), std::string::npos)
        << list.skipped[0];
    EXPECT_NE(list.skipped[1].find("\"Banner\""), std::string::npos) << list.skipped[1];
    EXPECT_NE(list.skipped[2].find("\"GameLink\""), std::string::npos) << list.skipped[2];
}

}  // namespace
}  // namespace vel::test
