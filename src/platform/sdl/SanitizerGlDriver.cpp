// Builds with AddressSanitizer only: Mesa's OpenGL driver stays loaded until the process ends.
// Mesa unloads it when the last context goes, and the leak check at exit could then not name the
// library behind the few allocations the driver keeps for the life of the process; loaded, it is
// named and suppressed as a system library (scripts/sanitizer/lsan.supp).
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VELMORA_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VELMORA_ASAN 1
#endif

#ifdef VELMORA_ASAN
#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace {

const bool kDriverKept = [] {
    std::string folders = "/usr/lib/x86_64-linux-gnu/dri:/usr/lib/dri";
    if (const char* own = std::getenv("LIBGL_DRIVERS_PATH")) folders = std::string(own) + ":" + folders;
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos) end = folders.size();
        const std::string driver = folders.substr(start, end - start) + "/swrast_dri.so";
        if (dlopen(driver.c_str(), RTLD_LAZY | RTLD_NODELETE)) return true;
        start = end + 1;
    }
    return false;
}();

}  // namespace
#endif
