#pragma once
// Runs the real velmora executable as a player would start it, and collects what it printed.
#include <string>
#include <vector>

namespace vel::test {

struct GameRun {
    int code = -1;       // the exit code; -1 when it did not exit normally
    std::string output;  // standard output and error together
};

enum class Display { Inherited, None };

// Runs velmora with `args`, HOME set to `home` (its output file goes there too). With
// Display::None it gets a bare environment without a display.
GameRun runVelmora(const std::vector<std::string>& args, const std::string& home, Display display);

}  // namespace vel::test
