#pragma once
// One promoted game of the cross promotion's downloaded list.
#include <string>

namespace vel {

class Game {
  public:
    std::string GameId;
    std::string GameLink;  // its store page, opened when its picture is touched
    std::string Interstitial;
    std::string Banner;
    std::string Native;

    bool operator==(const Game&) const = default;
};

}  // namespace vel
