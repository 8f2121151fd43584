#include "platform/Handle.h"

#include <cstdlib>
#include <mutex>
#include <vector>

#include "platform/Log.h"

namespace vel {

constinit std::atomic<std::atomic<uint32_t>*> LifeSlots::chunks_[LifeSlots::kMaxChunks] = {};

namespace {

// Opening and closing happen as things are made and destroyed, which may be on any thread; the
// bookkeeping lives as long as the process, so a life may end during static destruction.
struct Book {
    std::mutex mutex;
    std::vector<uint32_t> free;
    uint32_t used = 0;  // slots handed out so far, free or not
};

Book& book() {
    static Book* b = new Book;
    return *b;
}

}  // namespace

uint32_t LifeSlots::open() {
    Book& b = book();
    std::lock_guard lock(b.mutex);
    if (!b.free.empty()) {
        const uint32_t slot = b.free.back();
        b.free.pop_back();
        return slot;
    }
    const uint32_t slot = b.used++;
    const uint32_t chunk = slot >> kChunkBits;
    if (chunk >= kMaxChunks) {
        Log::error("More live objects and components at once than handles can tell apart");
        std::abort();
    }
    if ((slot & (kChunkSize - 1)) == 0)
        chunks_[chunk].store(new std::atomic<uint32_t>[kChunkSize](), std::memory_order_release);
    return slot;
}

void LifeSlots::close(uint32_t slot) {
    Book& b = book();
    std::lock_guard lock(b.mutex);
    std::atomic<uint32_t>& generation =
        chunks_[slot >> kChunkBits].load(std::memory_order_relaxed)[slot & (kChunkSize - 1)];
    generation.store(generation.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    b.free.push_back(slot);
}

}  // namespace vel
