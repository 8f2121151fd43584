/*
 * Runs queued jobs one at a time, in order, on a dedicated thread. post returns at once, while
 * call and wait block until the queue is empty and the running job has finished. Without a running
 * thread, jobs run directly on the caller.
 */
#include "platform/sdl/RenderThread.h"

#include <pthread.h>

#include <atomic>

namespace vel {

RenderThread::~RenderThread() {
    if (running()) stop({});
}

void RenderThread::start(std::function<void()> first) {
    if (running()) return;
    stopping_ = false;
    // No lock is needed, as the thread doesn't exist yet.
    if (first) jobs_.push_back(std::move(first));
    thread_ = std::thread([this] {
        pthread_setname_np(pthread_self(), "velmora-render");  // for profilers and debuggers
        loop();
    });
}

void RenderThread::stop(std::function<void()> last) {
    if (!running()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Queued behind earlier jobs, which still run before the thread ends.
        if (last) jobs_.push_back(std::move(last));
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
    thread_ = {};
}

void RenderThread::post(std::function<void()> job) {
    if (!running()) {
        job();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
}

void RenderThread::wait() {
    if (!running() || onThread()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    // A running job has already left the queue, so busy_ must be checked too.
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void RenderThread::call(const std::function<void()>& job) {
    // Waiting from the render thread itself would never end, so the job runs in place.
    if (!running() || onThread()) {
        job();
        return;
    }
    // Capturing by reference works because wait keeps the caller's job alive until it has run.
    post([&job] { job(); });
    wait();
}

void RenderThread::loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !jobs_.empty() || stopping_; });
        if (jobs_.empty()) return;  // stopping, and nothing left to do
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Unlocked while the job runs, so others can keep posting.
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}

namespace gl {

namespace {
std::atomic<RenderThread*> contextThread{nullptr};
}

void onContextThread(const std::function<void()>& job) {
    if (RenderThread* thread = contextThread.load())
        thread->call(job);
    else
        job();
}

void setContextThread(RenderThread* thread) {
    contextThread.store(thread);
}

}  // namespace gl

}  // namespace vel
