/*
 * Runs each accepted GET on its own thread through libcurl and hands the results back on the main
 * thread. get() either queues a failure at once or starts a worker; both end up in the finished
 * list, which beforeFrameStep drains to run the callbacks. The mutex guards that list, while
 * pending and the worker list belong to the main thread. Destruction raises the abort flag and
 * joins the workers.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/Engine.h"

namespace vel {

struct HttpClient::Shared {
    struct Finished {
        Callback done;
        HttpResponse response;
    };
    std::mutex mutex;
    std::vector<Finished> finished;  // filled by workers, emptied by the frame step
    std::vector<std::thread> workers;
    std::atomic<bool> aborting{false};
    int pending = 0;  // main thread only
};

namespace {

// Per-request state on the worker's stack, reached by both curl callbacks through their user
// pointer.
struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    const std::atomic<bool>* aborting = nullptr;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // A body of exactly maxBytes passes. With a limit of 1000, 900 bytes held and 200 arriving
    // make 1100, so the transfer stops and none of the new chunk is kept.
    if (t->body.size() + n > t->maxBytes) {
        t->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    t->body.append(data, n);
    return n;
}

// Any nonzero result makes curl abort the transfer, which is how a raised flag reaches a running
// download.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->aborting->load() ? 1 : 0;
}

// Global curl setup must come before any worker uses curl, and must run once even if several
// clients are made.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

const char* HttpClient::redirectProtocols(const std::string& url) {
    // A download that began over TLS never continues in the clear.
    std::string scheme = url.substr(0, url.find(':'));
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "https" ? "https" : "http,https";
}

namespace {

// Runs on a worker and blocks until the transfer ends. Failures come back in the response rather
// than as exceptions.
HttpResponse fetch(const std::string& url, const HttpOptions& o, const std::atomic<bool>& aborting) {
    HttpResponse r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.networkError = true;
        r.error = "could not start a download";
        return r;
    }
    Transfer t;
    t.maxBytes = o.maxBytes;
    t.aborting = &aborting;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, HttpClient::redirectProtocols(url));
    // With maxRedirects at 0 a redirect is not followed, and its 3xx status comes back as an HTTP
    // error.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, o.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(o.maxRedirects));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, o.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, o.timeoutMs);
    // Refuses early when the server announces too large a size; onBody catches bodies whose size
    // was not announced.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBytes));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts must not raise signals in a worker
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Velmora");
    char message[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, message);

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
        r.body = std::move(t.body);
        // An answer such as 404 keeps its body and status but also gets an error text;
        // networkError stays false.
        if (r.httpError()) r.error = "HTTP status " + std::to_string(r.status) + " from " + url;
    } else {
        r.networkError = true;
        // Stopping in onBody surfaces as a plain write error, so the flag is needed to report the
        // real cause.
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            r.error = "the answer from " + url + " is larger than " + std::to_string(o.maxBytes) + " bytes";
        else
            r.error = std::string(message[0] ? message : curl_easy_strerror(code)) + " (" + url + ")";
    }
    curl_easy_cleanup(curl);
    return r;
}

}  // namespace

HttpClient::HttpClient() : shared_(std::make_shared<Shared>()) {
    initCurlOnce();
}

HttpClient::~HttpClient() {
    // The flag must be raised before joining, or the wait could last until each request times out.
    shared_->aborting = true;
    for (std::thread& w : shared_->workers)
        if (w.joinable()) w.join();
}

HttpClient& HttpClient::of(Engine& engine) {
    if (HttpClient* c = engine.system<HttpClient>()) return *c;
    return engine.addSystem(std::make_unique<HttpClient>());
}

bool HttpClient::isFetchable(const std::string& url) {
    std::string lower = url.substr(0, 8);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    std::size_t hostStart = 0;
    if (lower.rfind("https://", 0) == 0)
        hostStart = 8;
    else if (lower.rfind("http://", 0) == 0)
        hostStart = 7;
    else
        return false;
    if (url.size() <= hostStart || url[hostStart] == '/') return false;
    // Control characters and spaces have no place in an address.
    return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

void HttpClient::get(const std::string& url, Callback done, HttpOptions options) {
    // Counted before the checks because refused requests also pass through the finished list,
    // where beforeFrameStep takes the count down again. Their callbacks therefore never run inside
    // get().
    ++shared_->pending;
    if (!isFetchable(url)) {
        HttpResponse refused;
        refused.networkError = true;
        refused.error = "refused to fetch \"" + url + "\": only http and https addresses are fetched";
        std::lock_guard lock(shared_->mutex);
        shared_->finished.push_back({std::move(done), std::move(refused)});
        return;
    }
    if (!reachable_) {
        HttpResponse offline;
        offline.networkError = true;
        offline.error = "no network connection";
        std::lock_guard lock(shared_->mutex);
        shared_->finished.push_back({std::move(done), std::move(offline)});
        return;
    }
    // A plain pointer is enough because the destructor joins every worker before shared_ is
    // released.
    Shared* s = shared_.get();
    s->workers.emplace_back([s, url, options, done = std::move(done)]() mutable {
        HttpResponse r = fetch(url, options, s->aborting);
        std::lock_guard lock(s->mutex);
        s->finished.push_back({std::move(done), std::move(r)});
    });
}

int HttpClient::pending() const {
    return shared_->pending;
}

void HttpClient::beforeFrameStep(float) {
    std::vector<Shared::Finished> ready;
    {
        std::lock_guard lock(shared_->mutex);
        // Swapping keeps the lock short and releases it before the callbacks run, so a callback
        // may call get(), which can take the same mutex, without deadlock.
        ready.swap(shared_->finished);
    }
    for (Shared::Finished& f : ready) {
        // Lowered before the callback, so pending() no longer counts this request while its
        // callback runs.
        --shared_->pending;
        if (f.done) f.done(f.response);
    }
    // Reap workers whose results are in: a finished worker has nothing left to do but return.
    if (shared_->pending == 0) {
        for (std::thread& w : shared_->workers)
            if (w.joinable()) w.join();
        shared_->workers.clear();
    }
}

}  // namespace vel
