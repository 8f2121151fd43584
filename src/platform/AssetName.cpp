/*
 * Checks a name by walking its '/'-separated segments and refusing it at the first bad one.
 */
#include "platform/AssetName.h"

namespace vel {

bool isAssetName(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\0') != std::string::npos || name.find('\\') != std::string::npos) return false;
    size_t start = 0;
    for (;;) {
        size_t end = name.find('/', start);
        const std::string segment = name.substr(start, end == std::string::npos ? end : end - start);
        // Doubled or trailing slashes leave an empty segment: "a//b" and "a/" are refused.
        if (segment.empty() || segment == "." || segment == "..") return false;
        if (end == std::string::npos) return true;
        start = end + 1;
    }
}

}  // namespace vel
