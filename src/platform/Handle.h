#pragma once
// Weak handles to engine-owned things (objects, components). A handle reads as empty once its
// target has been destroyed, so "the registered instance is empty or destroyed" is one check.
//
// Every life is a numbered slot in one table of generations. A handle keeps the slot and the
// generation it saw; ending the life moves the slot's generation on, and only then is the slot
// given to a new life. The table is four bytes per live thing, all in one place, so checking a
// handle every frame reads neither the target nor a heap cell of its own.
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace vel {

class LifeSlots {
  public:
    static constexpr uint32_t kChunkBits = 12;
    static constexpr uint32_t kChunkSize = 1u << kChunkBits;
    static constexpr uint32_t kMaxChunks = 1u << 14;

    // A slot for a new life, at the generation it now has.
    static uint32_t open();
    // Ends the slot's life: its generation moves on and the slot may be opened again.
    static void close(uint32_t slot);
    static uint32_t generation(uint32_t slot) {
        return chunks_[slot >> kChunkBits].load(std::memory_order_acquire)[slot & (kChunkSize - 1)].load(
            std::memory_order_relaxed);
    }

  private:
    static std::atomic<std::atomic<uint32_t>*> chunks_[kMaxChunks];
};

// Every handle-able thing owns one of these; handles keep its slot and generation.
class LifeToken {
  public:
    LifeToken() : slot_(LifeSlots::open()), generation_(LifeSlots::generation(slot_)) {}
    LifeToken(const LifeToken&) : LifeToken() {}  // a copy is a new life
    LifeToken& operator=(const LifeToken&) { return *this; }
    ~LifeToken() { end(); }
    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }
    bool alive() const { return live_; }
    void end() {
        if (!live_) return;
        live_ = false;
        LifeSlots::close(slot_);
    }

  private:
    uint32_t slot_;
    uint32_t generation_;
    bool live_ = true;
};

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) { reset(target); }
    template <class U>
    Handle(const Handle<U>& other) : ptr_(other.ptr_), slot_(other.slot_), generation_(other.generation_) {}

    void reset(T* target = nullptr) {
        // A target whose life has already ended gives an empty handle.
        if (target && target->lifeToken().alive()) {
            ptr_ = target;
            slot_ = target->lifeToken().slot();
            generation_ = target->lifeToken().generation();
        } else {
            ptr_ = nullptr;
            slot_ = 0;
            generation_ = 0;
        }
    }
    T* get() const { return ptr_ && LifeSlots::generation(slot_) == generation_ ? ptr_ : nullptr; }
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
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace vel
