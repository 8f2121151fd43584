#pragma once
// Saves what has been drawn into the back buffer as a PNG picture, before it is shown.
#include <string>

namespace vel::screenshot {

// Reads width x height pixels of the back buffer; false with the reason in `error`.
bool saveBackBuffer(const std::string& path, int width, int height, std::string& error);

}  // namespace vel::screenshot
