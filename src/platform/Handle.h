#pragma once
// Weak handles to engine-owned things (objects, components). A handle reads as empty once its
// target has been destroyed, so "the registered instance is empty or destroyed" is one check.
#include <memory>

namespace vel {

// Every handle-able thing owns one of these; handles keep a weak reference to it.
class LifeToken {
  public:
    LifeToken() : token_(std::make_shared<char>(0)) {}
    LifeToken(const LifeToken&) : LifeToken() {}  // a copy is a new life
    LifeToken& operator=(const LifeToken&) { return *this; }
    std::weak_ptr<char> weak() const { return token_; }
    void end() { token_.reset(); }

  private:
    std::shared_ptr<char> token_;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { reset(target); }
    template <class U>
    Handle(const Handle<U>& other) : ptr_(other.ptr_), life_(other.life_) {}

    void reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? target->lifeToken().weak() : std::weak_ptr<char>{};
    }
    T* get() const { return life_.expired() ? nullptr : ptr_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    Handle& operator=(T* target) {
        reset(target);
        return *this;
    }

  private:
    template <class U>
    friend class Handle;
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

}  // namespace vel
