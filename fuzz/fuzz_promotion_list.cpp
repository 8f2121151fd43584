// Fuzzes the reader of the downloaded cross-promotion game list: every document is read into a
// list of games or refused with an error, never more.
#include <cstdint>
#include <string>

#include "ambience/JsonHelper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vel::GameList list = vel::JsonHelper::FromJson(std::string(reinterpret_cast<const char*>(data), size));
    if (!list.ok() && !list.games.empty()) __builtin_trap();  // a refused list hands out no games
    return 0;
}
