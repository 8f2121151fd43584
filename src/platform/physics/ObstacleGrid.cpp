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
    return static_cast<long long>(r.x1) - r.x0 >= kWideCells ||
           static_cast<long long>(r.z1) - r.z0 >= kWideCells;
}

size_t ObstacleGrid::bucketOf(int x, int z) const {
    // Rows of 128 cells: any 128 x (buckets / 128) cells of ground get buckets of their own.
    const auto ux = static_cast<uint32_t>(x), uz = static_cast<uint32_t>(z);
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
        for (int x = e.cells.x0; x <= e.cells.x1; ++x) buckets_[bucketOf(x, z)].push_back(handle);
}

void ObstacleGrid::unlink(int handle) {
    const Entry& e = entries_[handle];
    auto drop = [handle](std::vector<int>& list) {
        auto it = std::find(list.begin(), list.end(), handle);
        if (it == list.end()) return;
        *it = list.back();
        list.pop_back();
    };
    if (e.wide) {
        drop(wide_);
        return;
    }
    // Two cells of one entry may share a bucket, and each holds the handle once per cell.
    for (int z = e.cells.z0; z <= e.cells.z1; ++z)
        for (int x = e.cells.x0; x <= e.cells.x1; ++x) drop(buckets_[bucketOf(x, z)]);
}

int ObstacleGrid::add(const void* owner, const Bounds& bounds) {
    int handle;
    if (!free_.empty()) {
        handle = free_.back();
        free_.pop_back();
    } else {
        handle = static_cast<int>(entries_.size());
        entries_.emplace_back();
        seen_.push_back(0);
    }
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
    if (cells == e.cells) return;
    unlink(handle);
    link(handle);
}

void ObstacleGrid::remove(int handle) {
    Entry& e = entries_[handle];
    if (!e.live) return;
    unlink(handle);
    e = Entry{};
    free_.push_back(handle);
    --live_;
}

void ObstacleGrid::query(const Bounds& area, std::vector<const void*>& out) const {
    if (++stamp_ == 0) {
        std::fill(seen_.begin(), seen_.end(), 0u);
        stamp_ = 1;
    }
    auto visit = [&](int handle) {
        if (seen_[handle] == stamp_) return;
        seen_[handle] = stamp_;
        const Entry& e = entries_[handle];
        if (overlaps(e.bounds, area)) out.push_back(e.owner);
    };
    const CellRange r = cellsOf(area);
    const long long span =
        (static_cast<long long>(r.x1) - r.x0 + 1) * (static_cast<long long>(r.z1) - r.z0 + 1);
    if (span > static_cast<long long>(buckets_.size())) {
        // An area this big visits every bucket anyway.
        for (int h = 0; h < static_cast<int>(entries_.size()); ++h)
            if (entries_[h].live) visit(h);
        return;
    }
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x)
            for (int handle : buckets_[bucketOf(x, z)]) visit(handle);
    for (int handle : wide_) visit(handle);
}

}  // namespace vel::physics
