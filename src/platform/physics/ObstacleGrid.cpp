/*
 * Keeps boxes in hashed ground cells so that a query reads just the buckets under its area. Each
 * entry lives in entries_ under its handle and has either one copy per covered cell or, when wide,
 * a place in wide_. The cells stored by link are what unlink and move use to find those copies
 * again, so the three must agree.
 */
#include "platform/physics/ObstacleGrid.h"

#include <algorithm>
#include <cmath>

namespace vel::physics {

namespace {

// More cells than this across X or Z and an entry is wide.
constexpr int kWideCells = 4;

int cellIndex(float v, float inverseCell) {
    // Far-off or broken coordinates clamp into range rather than overflow the cast.
    const float c = std::floor(v * inverseCell);
    constexpr float kLimit = 1 << 24;
    // The negated test also catches NaN, for which every comparison is false, so it ends up in the
    // lowest cell.
    if (!(c > -kLimit)) return -(1 << 24);
    if (!(c < kLimit)) return 1 << 24;
    return static_cast<int>(c);
}

}  // namespace

ObstacleGrid::ObstacleGrid(float cellSize, int bucketBits)
    : inverseCell_(1.0f / cellSize),
      bucketMask_((size_t{1} << bucketBits) - 1),
      buckets_(size_t{1} << bucketBits) {}

ObstacleGrid::CellRange ObstacleGrid::cellsOf(const Bounds& b) const {
    return {cellIndex(b.lo.x, inverseCell_), cellIndex(b.lo.z, inverseCell_), cellIndex(b.hi.x, inverseCell_),
            cellIndex(b.hi.z, inverseCell_)};
}

bool ObstacleGrid::isWide(const CellRange& r) const {
    // Indexes are inclusive: 0 to 3 is four cells and still goes into buckets, 0 to 4 is five and
    // counts as wide.
    return static_cast<long long>(r.x1) - r.x0 >= kWideCells ||
           static_cast<long long>(r.z1) - r.z0 >= kWideCells;
}

size_t ObstacleGrid::bucketOf(int x, int z) const {
    // Rows of 128 cells: any 128 x (buckets / 128) cells of ground get buckets of their own.
    const auto ux = static_cast<uint32_t>(x), uz = static_cast<uint32_t>(z);
    // Cell (3, 2) gives 2 * 128 + 3 = 259. The unsigned casts let negative cells wrap, so with 14
    // bits cell (-1, 0) lands in bucket 16383.
    return static_cast<size_t>((uz << 7) + ux) & bucketMask_;
}

void ObstacleGrid::link(int handle) {
    Entry& e = entries_[handle];
    e.cells = cellsOf(e.bounds);
    e.wide = isWide(e.cells);
    if (e.wide) {
        wide_.push_back(handle);
        return;
    }
    for (int z = e.cells.z0; z <= e.cells.z1; ++z)
        for (int x = e.cells.x0; x <= e.cells.x1; ++x)
            buckets_[bucketOf(x, z)].push_back(
                Slot{e.bounds, e.owner, handle, x, z, x == e.cells.x0, z == e.cells.z0});
}

// Goes by the stored cells and wide flag, not the bounds, because move has already overwritten the
// bounds when it calls this.
void ObstacleGrid::unlink(int handle) {
    const Entry& e = entries_[handle];
    if (e.wide) {
        auto it = std::find(wide_.begin(), wide_.end(), handle);
        if (it == wide_.end()) return;
        *it = wide_.back();
        wide_.pop_back();
        return;
    }
    for (int z = e.cells.z0; z <= e.cells.z1; ++z)
        for (int x = e.cells.x0; x <= e.cells.x1; ++x) {
            std::vector<Slot>& list = buckets_[bucketOf(x, z)];
            auto it = std::find_if(list.begin(), list.end(),
                                   [&](const Slot& s) { return s.handle == handle && s.x == x && s.z == z; });
            if (it == list.end()) continue;
            *it = list.back();
            list.pop_back();
        }
}

int ObstacleGrid::add(const void* owner, const Bounds& bounds) {
    int handle;
    if (!free_.empty()) {
        handle = free_.back();
        free_.pop_back();
    } else {
        handle = static_cast<int>(entries_.size());
        entries_.emplace_back();
    }
    // Taken after emplace_back, which may move the entries in memory.
    Entry& e = entries_[handle];
    e.owner = owner;
    e.bounds = bounds;
    e.live = true;
    link(handle);
    ++live_;
    return handle;
}

void ObstacleGrid::move(int handle, const Bounds& bounds) {
    Entry& e = entries_[handle];
    e.bounds = bounds;
    // Most moves stay within the same cells: nothing to relink.
    const CellRange cells = cellsOf(bounds);
    if (cells != e.cells) {
        unlink(handle);
        link(handle);
        return;
    }
    // A wide entry has no bucket copies; visit reads its bounds from entries_, which is already up
    // to date.
    if (e.wide) return;
    for (int z = cells.z0; z <= cells.z1; ++z)
        for (int x = cells.x0; x <= cells.x1; ++x)
            for (Slot& s : buckets_[bucketOf(x, z)])
                if (s.handle == handle && s.x == x && s.z == z) {
                    s.bounds = bounds;
                    break;
                }
}

void ObstacleGrid::remove(int handle) {
    Entry& e = entries_[handle];
    if (!e.live) return;
    unlink(handle);
    // Clears live, so a repeated remove does nothing until add hands the handle out again.
    e = Entry{};
    free_.push_back(handle);
    --live_;
}

void ObstacleGrid::query(const Bounds& area, std::vector<const void*>& out) const {
    visit(area, [&](const void* owner, const Bounds&, int) { out.push_back(owner); });
}

}  // namespace vel::physics
