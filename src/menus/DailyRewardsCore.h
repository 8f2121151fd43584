#pragma once
// The clock and start-up shared by daily calendars, and one registered calendar per concrete
// class T (a calendar derives from DailyRewardsCore<itself>).
//  - At creation the first calendar of a class registers itself and, with isSingleton, stays across
//    scene loads; a later one (its menu scene loaded again) is switched off and removed at once, so
//    none of its object's hooks run.
//  - `now` is read from `clock` when the calendar starts and when the application resumes, and
//    moves on with the frames' real duration in between. `clock` is the device's clock; a test
//    puts its own there before the calendar's first frame.
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "menus/CallbackList.h"
#include "menus/LocalDateTime.h"
#include "platform/Engine.h"

namespace vel {

template <class T>
class DailyRewardsCore : public Component {
  public:
    bool isSingleton = false;  // keep the calendar's object across scene loads
    std::string errorMessage;  // why the start-up failed
    bool isErrorConnect = false;
    LocalDateTime now;
    int maxRetries = 0;  // for a time source that can be retried; the device's clock needs none
    CallbackList<bool, const std::string&> onInitialize;  // (error, message), once at start-up
    bool isInitialized = false;
    static inline Handle<T> _instance;

    std::function<LocalDateTime()> clock = &LocalDateTime::now;

    // The registered calendar; without one, the first found in the scene, or else a new one on a
    // new object of its own.
    static T* instance(Engine& engine) {
        if (T* t = _instance.get()) return t;
        T* found = engine.findComponent<T>();
        if (!found) found = engine.createObject(T::staticType().name)->template addComponent<T>();
        _instance = found;
        return found;
    }

    void InitializeDate() {
        now = clock();
        isInitialized = true;
    }
    void RefreshTime() { now = clock(); }
    void TickTime() {
        if (!isInitialized) return;
        now = now + std::chrono::duration_cast<Ticks>(
                        std::chrono::duration<double>(engine().time().unscaledDeltaTime));
    }

    // "HH:MM:SS" of the span's hours (0 to 23), minutes and seconds; whole days are not shown.
    static std::string GetFormattedTime(Ticks span) {
        using namespace std::chrono;
        const long long h = duration_cast<hours>(span).count() % 24;
        const long long m = duration_cast<minutes>(span).count() % 60;
        const long long s = duration_cast<seconds>(span).count() % 60;
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%s:%s:%s", twoDigits(h).c_str(), twoDigits(m).c_str(),
                      twoDigits(s).c_str());
        return buffer;
    }

    void onCreate() override {
        T* self = static_cast<T*>(this);
        if (_instance && _instance.get() != self) {
            object().setActive(false);
            engine().destroy(&object());
            return;
        }
        _instance = self;
        if (isSingleton) engine().keepAcrossLoads(&object());
    }

  private:
    // At least two digits, the sign in front of them ("-05").
    static std::string twoDigits(long long v) {
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, v < 0 ? "-%02lld" : "%02lld", v < 0 ? -v : v);
        return buffer;
    }
};

}  // namespace vel
