#pragma once
// A headless world for scripted-event tests: a scene written from JSON, the shared event state
// put back before and after each test, and the log kept quiet.
#include <gtest/gtest.h>

#include <string>

#include "events/EventActivator.h"
#include "events/EventSetting.h"
#include "events/GlobalConditionC.h"
#include "platform/Log.h"
#include "support/Recorder.h"
#include "support/SceneDriver.h"
#include "support/TestWorld.h"

namespace vel::test {

inline void resetEventState() {
    GlobalConditionC::resetAll();
    EventSetting::resetGlobals();
    EventActivator::onInteracting = false;
    Recorder::calls.clear();
}

struct EventWorld : ::testing::Test {
    TestWorld world{"Events", "Elsewhere"};
    Engine& engine = *world;
    LogCapture log;

    EventWorld() {
        Log::setQuiet(true);
        resetEventState();
        world.writeScene("Elsewhere", R"({"objects": []})");
    }
    ~EventWorld() override { resetEventState(); }

    // Loads a scene whose root objects are `objects` (a JSON array's contents).
    void load(const std::string& objects) {
        world.writeScene("Events", "{\"objects\": [" + objects + "]}");
        engine.loadSceneNow("Events");
    }
    Object* at(const std::string& path) { return objectAt(engine, path); }
    EventActivator* activator(const std::string& path) { return at(path)->getComponent<EventActivator>(); }
};

}  // namespace vel::test
