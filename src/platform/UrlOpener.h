#pragma once
// Opening a web or mail address with the desktop's own handler (xdg-open), for the privacy
// policy, store pages and the feedback mail.
//  - Only http, https and mailto addresses are opened; anything else is refused with an error.
//  - The handler is started without a shell and not waited for.
//  - Off by default: headless runs and tests only record the addresses; the windowed backend turns
//    launching on.
//  - When no handler can be started (xdg-open missing, or it finds no browser or mail program)
//    the player gets a short notice on screen for kNoticeSeconds instead of nothing.
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/EngineSystem.h"

namespace vel {

class Engine;

class UrlOpener : public EngineSystem {
  public:
    ~UrlOpener() override;

    // The engine's opener, made on first use.
    static UrlOpener& of(Engine& engine);

    // Returns false (and logs why) when the address is refused or the handler cannot be started.
    bool open(const std::string& address);
    static bool isOpenable(const std::string& address);

    static constexpr double kNoticeSeconds = 4.0;

    void setLaunchesHandler(bool launches) { launches_ = launches; }
    // The notice to show now, empty when there is none.
    std::string notice() const;
    const std::vector<std::string>& opened() const { return opened_; }

    void beforeFrameStep(float deltaTime) override;  // reaps finished handler processes

  private:
    void failed(bool mail);

    bool launches_ = false;
    std::vector<std::string> opened_;
    std::vector<std::pair<int, bool>> children_;  // handler process, and whether it writes a mail
    std::string notice_;
    std::chrono::steady_clock::time_point noticeAt_;
};

}  // namespace vel
