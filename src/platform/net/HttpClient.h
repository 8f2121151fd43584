#pragma once
// HTTP GET for the game's own downloads (the cross promotion's game list and pictures).
//  - Only http and https addresses are fetched, redirects included; anything else is refused.
//    A redirect never leads from https to http.
//  - Every request has a connect timeout, a total timeout and a size limit on the body; a body
//    over the limit is an error, never truncated data.
//  - Requests run on a worker thread; the result is handed to the callback on the main thread, in
//    the frame step after it arrived, so a frame never waits for the network.
//  - What comes back is untrusted bytes: callers validate it before use.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "platform/EngineSystem.h"

namespace vel {

class Engine;

struct HttpOptions {
    long connectTimeoutMs = 5000;
    long timeoutMs = 15000;
    std::size_t maxBytes = 1u << 20;
    int maxRedirects = 3;
};

struct HttpResponse {
    bool networkError = false;  // no answer: refused address, no connection, timeout, too large
    long status = 0;            // the HTTP status when an answer came
    std::string error;          // why it failed; empty on success
    std::string body;

    bool httpError() const { return !networkError && (status < 200 || status >= 300); }
    bool ok() const { return !networkError && !httpError(); }
};

class HttpClient : public EngineSystem {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    HttpClient();
    ~HttpClient() override;  // aborts requests in flight and waits for their threads
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The engine's client, made on first use.
    static HttpClient& of(Engine& engine);

    // Starts a GET of `url`; `done` runs on the main thread in a later frame step, exactly once,
    // unless the client is destroyed first.
    void get(const std::string& url, Callback done, HttpOptions options = {});
    // Requests started and not yet handed to their callback.
    int pending() const;

    // Whether the address is one this client fetches (http or https with a host).
    static bool isFetchable(const std::string& url);
    // The schemes a redirect from `url` may lead to: from https, only https.
    static const char* redirectProtocols(const std::string& url);

    // Reachability as the game sees it. Off by default, like launching addresses: headless runs
    // and tests send nothing unless they switch it on; the windowed backend switches it on.
    bool reachable() const { return reachable_; }
    void setReachable(bool reachable) { reachable_ = reachable; }

    void beforeFrameStep(float deltaTime) override;

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    bool reachable_ = false;
};

}  // namespace vel
