#pragma once
// One run of the game: opens the progress store, builds the engine and its services, loads the
// first scene and drives frames until the player quits or the frame budget runs out.
#include <string>

#include "Options.h"

namespace vel::app {

// Returns the process exit code.
int runGame(const Options& options, const std::string& executable);

}  // namespace vel::app
