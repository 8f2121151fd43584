/*
 * Vets an address, records it and, when launching is on, hands it to xdg-open as a child process.
 * open() keeps the process id, and beforeFrameStep() polls those children without blocking, so a
 * handler that fails can raise its notice frames after open() returned true. Both failure paths go
 * through failed(), and notice() lets the text lapse by the clock instead of clearing it.
 */
#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>

#include "platform/Engine.h"
#include "platform/Log.h"

extern char** environ;

namespace vel {

namespace {

// Counted in bytes; a longer address is refused whole, not cut.
constexpr size_t kMaxAddress = 2048;

std::string lower(std::string s) {
    // The unsigned char cast matters for bytes above 127: where char is signed they would be
    // negative, which std::tolower does not accept.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The address as it may appear in an error line: bounded, and without its query (mail bodies).
std::string forLog(const std::string& address) {
    // Without a '?' find gives npos, so min leaves the bound of 80.
    std::string shown = address.substr(0, std::min(address.find('?'), size_t{80}));
    for (char& c : shown)
        if (std::iscntrl(static_cast<unsigned char>(c))) c = '?';
    return shown.size() < address.size() ? shown + "..." : shown;
}

}  // namespace

UrlOpener::~UrlOpener() {
    // WNOHANG collects the children that have already ended without making shutdown wait for one
    // still running.
    for (const auto& [pid, mail] : children_) waitpid(pid, nullptr, WNOHANG);
}

void UrlOpener::failed(bool mail) {
    notice_ = mail ? "No mail program could be started to write the e-mail."
                   : "No web browser could be started to open the page.";
    // A later failure replaces the text and starts its display time afresh; the steady clock keeps
    // changes of the system time out of the count.
    noticeAt_ = std::chrono::steady_clock::now();
}

std::string UrlOpener::notice() const {
    if (notice_.empty()) return {};
    const double age = std::chrono::duration<double>(std::chrono::steady_clock::now() - noticeAt_).count();
    return age < kNoticeSeconds ? notice_ : std::string();
}

UrlOpener& UrlOpener::of(Engine& engine) {
    if (UrlOpener* existing = engine.system<UrlOpener>()) return *existing;
    return engine.addSystem(std::make_unique<UrlOpener>());
}

bool UrlOpener::isOpenable(const std::string& address) {
    if (address.empty() || address.size() > kMaxAddress) return false;
    for (unsigned char c : address)
        if (std::isspace(c) || std::iscntrl(c)) return false;
    const std::string a = lower(address);
    for (const char* web : {"http://", "https://"}) {
        const size_t n = std::strlen(web);
        if (a.compare(0, n, web) == 0) {
            const size_t hostEnd = a.find_first_of("/?#", n);
            return (hostEnd == std::string::npos ? a.size() : hostEnd) > n;  // a host is named
        }
    }
    return a.compare(0, 7, "mailto:") == 0 && a.size() > 7;
}

bool UrlOpener::open(const std::string& address) {
    if (!isOpenable(address)) {
        Log::error("Address not opened: '" + forLog(address) +
                   "' is not an http, https or mailto address without blanks");
        return false;
    }
    // Recorded before the launch, so opened() also holds addresses whose handler then fails to
    // start.
    opened_.push_back(address);
    if (!launches_) return true;
    const bool mail = lower(address).compare(0, 7, "mailto:") == 0;
    const char* argv[] = {"xdg-open", address.c_str(), nullptr};
    pid_t pid = 0;
    // The address is an argument of its own, so characters such as '&' reach xdg-open unchanged.
    // posix_spawnp returns the error number, which is why strerror gets rc and not errno.
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        Log::error(std::string("Address not opened: xdg-open cannot be started: ") + std::strerror(rc));
        failed(mail);
        return false;
    }
    children_.push_back({pid, mail});
    return true;
}

void UrlOpener::beforeFrameStep(float) {
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [this](const std::pair<int, bool>& child) {
                                       int status = 0;
                                       // Zero means still running, so the entry stays for the next
                                       // frame. Any other result drops it; a child ended by a
                                       // signal fails WIFEXITED and raises no notice.
                                       if (waitpid(child.first, &status, WNOHANG) == 0) return false;
                                       // xdg-open says 3 when it finds no program for the address, 4
                                       // when the program failed; 127 is a shell that found nothing.
                                       if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
                                           Log::error("Address not opened: xdg-open ended with " +
                                                      std::to_string(WEXITSTATUS(status)));
                                           failed(child.second);
                                       }
                                       return true;
                                   }),
                    children_.end());
}

}  // namespace vel
