#pragma once
// A real HTTP/1.1 server on 127.0.0.1 for download tests: a free port, one thread, one request per
// connection; and a helper that runs frames until a download has been handed over.
// (A small socket server of our own: the packaged cpp-httplib is a compiled library that the test
// binary does not link.)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Engine.h"

namespace vel::test {

// Two tiny pictures: a 2 x 1 PNG (red, half-transparent blue) and the header of a huge one.
inline const std::string kSmallPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06"
    "\x00\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x42\x0d\x00\x0f"
    "\x7a\x03\x7e\x77\xe9\x7f\x97\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    71);
inline const std::string kHugePngHeader(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x0f\xa0\x00\x00\x0f\xa0\x08\x06"
    "\x00\x00\x00\xee\x7f\xe3\x02\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c\x63\x60\x40\x05\x00\x00\x10\x00\x01"
    "\x39\xbd\x8f\x65\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    68);

struct Reply {
    Reply(int status = 200, std::string body = {}, std::string location = {}, bool chunked = false,
          int delayMs = 0)
        : status(status),
          body(std::move(body)),
          location(std::move(location)),
          chunked(chunked),
          delayMs(delayMs) {}
    int status = 200;
    std::string body;
    std::string location;  // sent as a Location header when set (redirects)
    bool chunked = false;  // sent without a length, in 1000-byte chunks
    int delayMs = 0;       // before answering
};

class LocalHttpServer {
  public:
    LocalHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LocalHttpServer() { close(); }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // Stops listening; later requests find nothing there.
    void close() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (listener_ >= 0) ::close(listener_);
        listener_ = -1;
    }
    void route(const std::string& path, Reply reply) {
        std::lock_guard lock(mutex_);
        routes_[path] = std::move(reply);
    }
    // Requests served for `path` so far.
    int served(const std::string& path) {
        std::lock_guard lock(mutex_);
        return served_[path];
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

  private:
    void serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            answer(client);
            ::close(client);
        }
    }
    void answer(int client) {
        std::string request;
        char buf[2048];
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        const size_t start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        Reply reply;
        {
            std::lock_guard lock(mutex_);
            auto it = routes_.find(path);
            reply = it != routes_.end() ? it->second : Reply(404, "no such page");
            ++served_[path];
        }
        for (int waited = 0; waited < reply.delayMs && !stop_; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nConnection: close\r\n";
        if (!reply.location.empty()) head += "Location: " + reply.location + "\r\n";
        if (reply.chunked) {
            send(client, head + "Transfer-Encoding: chunked\r\n\r\n");
            for (size_t i = 0; i < reply.body.size(); i += 1000) {
                const std::string part = reply.body.substr(i, 1000);
                char size[16];
                std::snprintf(size, sizeof size, "%zx\r\n", part.size());
                if (!send(client, size + part + "\r\n")) return;
            }
            send(client, "0\r\n\r\n");
        } else {
            send(client,
                 head + "Content-Length: " + std::to_string(reply.body.size()) + "\r\n\r\n" + reply.body);
        }
    }
    static bool send(int client, const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            ssize_t n = ::send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::map<std::string, Reply> routes_;
    std::map<std::string, int> served_;
};

// Runs frames until `done` holds; false if it still does not after 20 s of real time (a hang guard,
// not a speed goal).
inline bool runFramesUntil(Engine& engine, const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        engine.runFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace vel::test
