#pragma once
// What a character mover may run into, kept in a uniform grid over the ground plane. A mover asks
// for its neighbours on every move; Bullet's tree answers that in time that grows with how many
// objects there are and how tightly they crowd, while a grid cell costs the same in a herd of ten
// as in a herd of a thousand. Entries are boxes; the grid never looks at what they stand for.
//
// Cells are square across X and Z (height plays no part) and hashed into a fixed table of buckets,
// so the world needs no bounds. Entries wider than a few cells live in a list of their own that
// every query looks through, so a big static slab does not fill hundreds of buckets.
//
// A bucket keeps a copy of each of its entries' bounds and owner beside the entry's cell, so a query
// reads its buckets straight through instead of jumping to every entry they name; in a crowd those
// jumps were most of a query's cost. An entry over several cells is reported from the first cell
// it shares with the query, so it is reported once without marking what was seen.
#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace vel::physics {

struct Bounds {
    glm::vec3 lo{0.0f};
    glm::vec3 hi{0.0f};
};

inline bool overlaps(const Bounds& a, const Bounds& b) {
    return a.lo.x <= b.hi.x && a.hi.x >= b.lo.x && a.lo.y <= b.hi.y && a.hi.y >= b.lo.y && a.lo.z <= b.hi.z &&
           a.hi.z >= b.lo.z;
}

class ObstacleGrid {
  public:
    // A mover's move asks about a box some 3 units across: 4-unit cells answer it from one to four
    // buckets (2-unit cells took four to nine, each a trip to memory in a crowd).
    explicit ObstacleGrid(float cellSize = 4.0f, int bucketBits = 14);

    // Adds an entry and returns its handle, valid until removed.
    int add(const void* owner, const Bounds& bounds);
    void move(int handle, const Bounds& bounds);
    void remove(int handle);
    const Bounds& bounds(int handle) const { return entries_[handle].bounds; }
    const void* owner(int handle) const { return entries_[handle].owner; }
    int size() const { return live_; }

    // The owners of every entry whose bounds overlap `area`, each once, appended to `out`.
    void query(const Bounds& area, std::vector<const void*>& out) const;
    // The same, handing each to `found(owner, bounds, handle)` in the same order.
    template <class Found>
    void visit(const Bounds& area, Found&& found) const;

  private:
    struct CellRange {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;  // inclusive; empty when x1 < x0
        bool operator==(const CellRange&) const = default;
    };
    struct Entry {
        const void* owner = nullptr;
        Bounds bounds;
        CellRange cells;
        bool wide = false;
        bool live = false;
    };
    // One cell's copy of an entry, in the cell's bucket.
    struct Slot {
        Bounds bounds;
        const void* owner = nullptr;
        int handle = 0;
        int x = 0, z = 0;                     // the cell (buckets are shared by distant cells)
        bool firstX = false, firstZ = false;  // the cell is on the entry's lowest column or row
    };

    CellRange cellsOf(const Bounds& b) const;
    bool isWide(const CellRange& r) const;
    size_t bucketOf(int x, int z) const;
    void link(int handle);
    void unlink(int handle);

    float inverseCell_;
    size_t bucketMask_;
    std::vector<Entry> entries_;
    std::vector<int> free_;
    std::vector<std::vector<Slot>> buckets_;
    std::vector<int> wide_;
    int live_ = 0;
};

template <class Found>
void ObstacleGrid::visit(const Bounds& area, Found&& found) const {
    const CellRange r = cellsOf(area);
    const long long span =
        (static_cast<long long>(r.x1) - r.x0 + 1) * (static_cast<long long>(r.z1) - r.z0 + 1);
    if (span > static_cast<long long>(buckets_.size())) {
        // An area this big visits every bucket anyway.
        for (size_t handle = 0; handle < entries_.size(); ++handle) {
            const Entry& e = entries_[handle];
            if (e.live && overlaps(e.bounds, area)) found(e.owner, e.bounds, static_cast<int>(handle));
        }
        return;
    }
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x)
            for (const Slot& s : buckets_[bucketOf(x, z)]) {
                // Only this cell's copies, and of an entry over several cells only the copy in the
                // first cell it shares with the area.
                if (s.x != x || s.z != z) continue;
                if (!(s.firstX || x == r.x0) || !(s.firstZ || z == r.z0)) continue;
                if (overlaps(s.bounds, area)) found(s.owner, s.bounds, s.handle);
            }
    for (int handle : wide_) {
        const Entry& e = entries_[handle];
        if (overlaps(e.bounds, area)) found(e.owner, e.bounds, handle);
    }
}

}  // namespace vel::physics
