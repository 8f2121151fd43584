#pragma once
// The velmora command line.
#include <optional>
#include <string>
#include <vector>

namespace vel::app {

struct Options {
    bool help = false;
    bool headless = false;
    std::string scene;       // first scene; the catalogue's first when empty
    int frames = -1;         // stop after this many frames; run until quit when negative
    std::string dataDir;     // where the progress store lives
    std::string assetsDir;   // where scenes/ and templates/ live
    std::string screenshot;  // save a picture of the last frame here (windowed)
    bool autoplay = false;   // the bot plays `level` through the player's controls
    int level = 0;           // the level to autoplay, numbered from 1 as on the level selection
    std::optional<unsigned> seed;  // fixes the game's random source
};

// Parses argv; on a bad argument returns nothing and sets `error`.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usage();
// The assets folder: the flag, else the build folder's assets/ beside the executable, else the
// installed data folder reached from the executable's folder. Empty when neither holds a catalogue.
std::string findAssets(const std::string& flag, const std::string& executable);
// The running executable's own path (not argv[0], which may be a bare name found on PATH).
std::string executablePath(const std::string& argv0);

}  // namespace vel::app
