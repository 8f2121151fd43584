// velmora: starts the game in a window, or headless for tests and bots.
#include <cstdlib>
#include <iostream>

#include "Game.h"
#include "Options.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = vel::app::parseOptions(args, error);
    if (!options) {
        std::cerr << "velmora: " << error << "\n\n" << vel::app::usage();
        return 2;
    }
    if (options->help) {
        std::cout << vel::app::usage();
        return 0;
    }
    return vel::app::runGame(*options, vel::app::executablePath(argv[0]));
}
