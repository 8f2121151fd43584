/*
 * Keeps suspended coroutines in one list and resumes each when its wait is over. A co_await writes
 * a wake condition into the routine's promise; runFrame() tests it through ready() and hands due
 * routines to resume(), the one place that continues them. Stopping or finishing marks an entry
 * dead, and the sweep at the end of a frame pass takes it out of the list, so positions stay valid
 * while routines start or stop others.
 */
#include "platform/Scheduler.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/Engine.h"

namespace vel {

namespace {
// Waits end on the first frame whose time reaches the target; the slack absorbs float rounding so
// that wait(1) at 60 frames a second is exactly 60 frames.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    const Time& t = p.engine->time();
    p.wake.kind = realtime ? WakeKind::RealTime : WakeKind::GameTime;
    p.wake.at = (realtime ? t.unscaledTime : t.time) + seconds;
    p.wake.frame = t.frameCount + 1;  // never in the frame that started the wait
}

void WaitNextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.wake.kind = WakeKind::NextFrame;
    p.wake.frame = p.engine->time().frameCount + 1;
}

void suspendUntil(Routine::Handle h, std::function<bool()> condition) {
    auto& p = h.promise();
    p.wake.kind = WakeKind::Until;
    p.wake.until = std::move(condition);
    p.wake.frame = p.engine->time().frameCount + 1;
}

Scheduler::~Scheduler() {
    for (auto& e : entries_)
        if (e.coroutine) e.coroutine.destroy();
}

RoutineId Scheduler::start(Component& owner, Routine routine, bool keepWhenInactive) {
    Routine::Handle h = routine.release();
    if (!h) return 0;
    // The awaitables read the clock through this pointer, so it has to be set before the first
    // resume.
    h.promise().engine = &engine_;
    RoutineId id = nextId_++;
    entries_.push_back({id, Handle<Component>(&owner), &owner, h, keepWhenInactive});
    // The routine can finish in here, so the returned id may already be that of an ended one, for
    // which isRunning() gives false.
    resume(entries_.back());
    return id;
}

void Scheduler::resume(Entry& entry) {
    // Id and handle are copied because a nested start() can grow entries_ and move its storage.
    // The previous running_ pair is put back after the call, so resumes can nest.
    RoutineId id = entry.id;
    Routine::Handle h = entry.coroutine;
    RoutineId outer = running_;
    bool outerStopped = runningStopped_;
    running_ = id;
    runningStopped_ = false;
    h.resume();  // may start or stop other routines; `entry` may dangle after this
    bool stopped = runningStopped_;
    running_ = outer;
    runningStopped_ = outerStopped;
    if (stopped || h.done()) {
        h.destroy();
        for (auto& e : entries_)
            if (e.id == id) {
                e.coroutine = {};
                e.dead = true;
            }
    }
}

void Scheduler::stop(RoutineId id) {
    for (auto& e : entries_) {
        if (e.id != id || e.dead) continue;
        e.dead = true;
        // A routine that stops itself is still executing, so its frame cannot be destroyed here;
        // the flag lets resume() do that once the call returns.
        if (id == running_ || !e.coroutine) {
            runningStopped_ = runningStopped_ || id == running_;
        } else {
            e.coroutine.destroy();
            e.coroutine = {};
        }
        if (id != running_) e.coroutine = {};
    }
}

void Scheduler::stopOwnedBy(const Component* owner, bool onlyRoutines) {
    for (auto& e : entries_)
        if (!e.dead && e.ownerRaw == owner && !(onlyRoutines && e.keepWhenInactive)) stop(e.id);
}

bool Scheduler::isRunning(RoutineId id) const {
    for (auto& e : entries_)
        if (e.id == id) return !e.dead;
    return false;
}

int Scheduler::countOwnedBy(const Component* owner) const {
    int n = 0;
    for (auto& e : entries_)
        if (!e.dead && e.ownerRaw == owner) ++n;
    return n;
}

int Scheduler::size() const {
    int n = 0;
    for (auto& e : entries_)
        if (!e.dead) ++n;
    return n;
}

bool Scheduler::ready(const WakeCondition& w) const {
    const Time& t = engine_.time();
    if (t.frameCount < w.frame) return false;
    switch (w.kind) {
        case WakeKind::Immediately:
        case WakeKind::NextFrame:
            return true;
        case WakeKind::GameTime:
            // With a target of 1.0, a clock at 0.9999995 counts as reached.
            return t.time + kTimeSlack >= w.at;
        case WakeKind::RealTime:
            return t.unscaledTime + kTimeSlack >= w.at;
        case WakeKind::Until:
            return !w.until || w.until();
    }
    return true;
}

void Scheduler::runFrame() {
    // Entries started during this pass run up to their first wait when started; they are not
    // resumed again in the same pass (their wake frame is the next one).
    size_t count = entries_.size();
    // Indexed, with the count taken beforehand, because resume() may append to entries_ and
    // invalidate iterators.
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].dead) continue;
        // Checked ahead of ready(), so a condition that points into a destroyed owner is not
        // called.
        if (!entries_[i].owner) {  // owner destroyed
            stop(entries_[i].id);
            continue;
        }
        if (!ready(entries_[i].coroutine.promise().wake)) continue;
        resume(entries_[i]);
    }
    sweep();
}

void Scheduler::sweep() {
    if (running_) return;
    for (auto& e : entries_)
        if (e.dead && e.coroutine) {
            e.coroutine.destroy();
            e.coroutine = {};
        }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                   entries_.end());
}

}  // namespace vel
