#pragma once
// Reads and writes the cross promotion's game list: one JSON object whose "Items" member holds the
// array of games. The list comes from the network, so reading is strict and bounded:
//  - the whole document, the number of games, every text and the nesting depth have limits;
//  - a document that is not valid JSON, has no "Items" array, or holds a game member that is not
//    a string is refused as a whole, with an error naming what is wrong;
//  - a game whose store link or picture addresses are not http(s) addresses is left out, and the
//    reason is listed in `skipped`. Members other than the five known ones are ignored.
#include <cstddef>
#include <string>
#include <vector>

#include "ambience/Game.h"

namespace vel {

struct GameList {
    std::vector<Game> games;
    std::vector<std::string> skipped;  // one line per game left out
    std::string error;                 // why the document was refused; empty when read

    bool ok() const { return error.empty(); }
};

class JsonHelper {
  public:
    static constexpr std::size_t kMaxDocumentBytes = 256 * 1024;
    static constexpr std::size_t kMaxGames = 200;
    static constexpr std::size_t kMaxTextLength = 2048;
    static constexpr int kMaxDepth = 16;

    static GameList FromJson(const std::string& json);
    static std::string ToJson(const std::vector<Game>& games, bool prettyPrint = false);
};

}  // namespace vel
