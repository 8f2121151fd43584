#pragma once
// The thread that owns the window's GL context. The game's thread hands it one frame's drawing
// at a time and goes on with the next frame's events and game step while it draws; everything
// the drawing reads was copied out of the game before it was handed over.
//
//  - post(job) gives the thread a job and returns at once; wait() returns once it is done.
//    Jobs run one at a time, in the order given.
//  - call(job) runs a job there and waits for it: for the odd GL work outside the frame
//    (a picture to upload, a font atlas to rebuild, opening and closing).
//  - gl::onContextThread(job) is call() on the window's render thread while one runs, and runs
//    the job right here otherwise (a test with its own context, or already on that thread).
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace vel {

class RenderThread {
  public:
    RenderThread() = default;
    ~RenderThread();
    RenderThread(const RenderThread&) = delete;
    RenderThread& operator=(const RenderThread&) = delete;

    // Starts the thread; `first` runs on it before any job (make the context current there).
    void start(std::function<void()> first);
    // Finishes what was given, runs `last` on the thread (release the context), and joins.
    void stop(std::function<void()> last);
    bool running() const { return thread_.joinable(); }
    bool onThread() const { return std::this_thread::get_id() == thread_.get_id(); }

    void post(std::function<void()> job);
    void wait();
    void call(const std::function<void()>& job);

  private:
    void loop();

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
};

namespace gl {
void onContextThread(const std::function<void()>& job);
// The render thread gl::onContextThread hands work to; null when the window has none.
void setContextThread(RenderThread* thread);
}  // namespace gl

}  // namespace vel
