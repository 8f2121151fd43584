#pragma once
// A list of handlers that a component tells about something (the calendar's start-up and claims).
//  - add() returns an id for remove(); a handler may add or remove handlers while it is told.
#include <functional>
#include <utility>
#include <vector>

namespace vel {

template <class... Args>
class CallbackList {
  public:
    using Id = unsigned;

    Id add(std::function<void(Args...)> handler) {
        handlers_.push_back({++lastId_, std::move(handler)});
        return lastId_;
    }
    void remove(Id id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    // Tells every handler, in the order they were added.
    void operator()(Args... args) const {
        const auto snapshot = handlers_;  // copies: a handler may change the list
        for (const Entry& e : snapshot) e.handler(args...);
    }
    size_t size() const { return handlers_.size(); }

  private:
    struct Entry {
        Id id;
        std::function<void(Args...)> handler;
    };
    std::vector<Entry> handlers_;
    Id lastId_ = 0;
};

}  // namespace vel
