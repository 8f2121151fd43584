/*
 * Each hook appends an entry to one static list shared by all recorders, so a test can compare the
 * order of calls across objects; entries outlive the recorders and stay until the list is cleared.
 */
#pragma once
// A component that writes down every hook it receives, for lifecycle and frame-order tests.
#include <string>
#include <vector>

#include "platform/Component.h"

namespace vel::test {

class Recorder : public Component {
    VEL_COMPONENT(Recorder)
  public:
    static inline std::vector<std::string> calls;  // "name:hook", in order
    std::string label = "r";
    // When false, update, late, fixed and gui leave no entry; the other hooks and Ping still do.
    bool recordFrameHooks = true;

    void onCreate() override { add("create"); }
    void onEnable() override { add("enable"); }
    void onDisable() override { add("disable"); }
    void onStart() override { add("start"); }
    void onUpdate() override {
        if (recordFrameHooks) add("update");
    }
    void onLateUpdate() override {
        if (recordFrameHooks) add("late");
    }
    void onFixedUpdate() override {
        if (recordFrameHooks) add("fixed");
    }
    void onGui() override {
        if (recordFrameHooks) add("gui");
    }
    void onApplicationPause(bool p) override { add(p ? "pause" : "resume"); }
    void onDestroy() override { add("destroy"); }
    void Ping(const Value& v) { add("ping " + v.asString()); }

    // With label "r", onCreate adds "r:create".
    void add(const std::string& hook) { calls.push_back(label + ":" + hook); }
};

}  // namespace vel::test
