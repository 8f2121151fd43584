#pragma once
// The engine layer the game runs on: owns every object, runs the frame loop and holds the
// platform services. One Engine per run; tests make their own.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/EnabledSet.h"
#include "platform/EngineSystem.h"
#include "platform/Handle.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/ProgressStore.h"
#include "platform/Scheduler.h"
#include "platform/Time.h"

namespace vel {

class SceneCatalogue;
class TemplateLibrary;
class Template;

struct EngineConfig {
    std::string assetsDir;           // scenes/ and templates/ live here
    float frameTime = 1.0f / 60.0f;  // fixed frame duration of headless runs
    float fixedDeltaTime = 0.02f;    // physics step
};

class Engine {
  public:
    Engine(EngineConfig config, ProgressStore& store);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // ---- frame loop (FrameLoop.cpp) ----
    // Runs one frame of `deltaTime` real seconds (the configured frame time by default).
    void runFrame(float deltaTime = -1.0f);
    void runFrames(int count);
    // Runs frames until `seconds` of real time have passed (game time may be paused meanwhile).
    void runSeconds(double seconds);
    void setApplicationPaused(bool paused);
    // The player asked to leave the game; the backend ends the run after this frame.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // ---- objects (Engine.cpp) ----
    // A new, empty, active object in the current scene.
    Object* createObject(const std::string& name, Object* parent = nullptr);
    // Spawns a copy of a template; its creation hooks have run when this returns.
    Object* instantiate(const Template& t, glm::vec3 position, glm::quat rotation, Object* parent = nullptr);
    Object* instantiate(const Template& t);
    // Destroys at the end of this frame, or `delay` game seconds from now.
    void destroy(Object* object, float delay = 0.0f);
    void destroy(Component* component);
    // Destroys at once, running the destruction hooks (tests and scene changes).
    void destroyImmediate(Object* object);
    void keepAcrossLoads(Object* object);

    Object* findWithTag(const std::string& tag) const;  // first active object with the tag
    std::vector<Object*> findAllWithTag(const std::string& tag) const;
    // Every object in the world with the tag, active or not, in the order they took it. The list
    // is the engine's own, kept up to date as objects come, go and change tags, and it lasts as
    // long as the engine: a behaviour that searches every frame may look it up once and keep it.
    const std::vector<Object*>& taggedObjects(const std::string& tag) const;
    Object* find(const std::string& name) const;  // first active object with the name
    Object* findIncludingInactive(const std::string& name) const;
    std::vector<Object*> rootObjects() const;
    template <class T>
    std::vector<T*> findComponents() const;  // on active objects
    // The enabled components of class T (or derived) on active objects, in scene order; kept up
    // to date as they are enabled and disabled, so it costs nothing to ask every frame. The range
    // is only good until the next component is enabled or disabled.
    template <class T>
    EnabledRange<T> enabledComponents() const {
        return EnabledRange<T>(enabledSet(std::type_index(typeid(T)), [](const Component& c) {
                                   return dynamic_cast<const T*>(&c) != nullptr;
                               }).items());
    }
    template <class T>
    T* findComponent() const {
        auto all = findComponents<T>();
        return all.empty() ? nullptr : all.front();
    }
    size_t objectCount() const { return objects_.size(); }
    // Changes whenever an object is given a new parent: what was worked out from an object's
    // ancestors holds while this stays the same.
    unsigned long long hierarchyRevision() const { return hierarchyRevision_; }

    // ---- scenes (Engine_scenes.cpp) ----
    // Loads a scene by name or build index after the current frame's updates. Returns false (and
    // logs) when no such scene is in the catalogue.
    bool loadScene(const std::string& name);
    bool loadScene(int buildIndex);
    // Loads a scene now (start-up and tests). On a broken file nothing changes and this throws LoadError.
    void loadSceneNow(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    int sceneBuildIndex() const;
    bool sceneLoadPending() const { return !pendingScene_.empty(); }
    SceneCatalogue& scenes() { return *catalogue_; }
    TemplateLibrary& templates() { return *templates_; }

    // ---- services ----
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    ProgressStore& store() { return store_; }
    Scheduler& scheduler() { return scheduler_; }
    const EngineConfig& config() const { return config_; }

    template <class T>
    T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systemsByType_[std::type_index(typeid(T))] = system.get();
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* system() const {
        auto it = systemsByType_.find(std::type_index(typeid(T)));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

  private:
    friend class Object;
    friend class Component;
    friend class SceneBuilder;
    enum HookList { kUpdateList, kLateList, kFixedList, kGuiList, kListCount };

    void adopt(std::vector<std::unique_ptr<Object>>& built);
    Object* spawn(const Template& t,
                  const std::function<void(Object&)>& place);  // places freshly built objects in the world
    void registerHooks(Component& c);
    void joinHookLists(Component& c);
    void unregisterHooks(Component& c);
    void queueStart(Component& c);
    void flushStarts();
    void runHookList(HookList list);
    void compactHookLists();
    void processDestruction();
    void deleteObjectTree(Object* object);
    void applyPendingScene();
    void indexTag(Object* o, const std::string& oldTag);
    EnabledSet& enabledSet(std::type_index type, EnabledSet::Matches matches) const;
    // Systems may be added while the loop runs (a service created on first use): by index.
    template <class Fn>
    void forEachSystem(Fn fn) {
        for (size_t i = 0; i < systems_.size(); ++i) fn(*systems_[i]);
    }

    EngineConfig config_;
    ProgressStore& store_;
    Time time_;
    Input input_;
    Scheduler scheduler_;
    std::unique_ptr<SceneCatalogue> catalogue_;
    std::unique_ptr<TemplateLibrary> templates_;

    std::vector<std::unique_ptr<Object>> objects_;
    unsigned long long hierarchyRevision_ = 0;
    mutable std::unordered_map<std::string, std::vector<Object*>> byTag_;  // entries are never erased
    std::vector<Component*> hooks_[kListCount];
    bool hookListsDirty_ = false;
    std::vector<Handle<Component>> pendingStarts_;
    std::vector<Handle<Object>> destroyQueue_;
    struct DelayedDestroy {
        Handle<Object> object;
        double at;
    };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Handle<Component>> componentDestroyQueue_;

    std::string sceneName_;
    std::string pendingScene_;

    mutable std::unordered_map<std::type_index, std::unique_ptr<EnabledSet>> enabledSets_;
    mutable std::vector<EnabledSet*> enabledSetList_;

    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, EngineSystem*> systemsByType_;
    double physicsAccumulator_ = 0.0;
    bool shuttingDown_ = false;
    bool quitRequested_ = false;
};

template <class T>
std::vector<T*> Engine::findComponents() const {
    std::vector<T*> out;
    for (auto& o : objects_) {
        if (!o->activeInHierarchy()) continue;
        for (auto& c : o->components())
            if (T* t = Object::as<T>(c.get()); t && !Object::isGone(c.get())) out.push_back(t);
    }
    return out;
}

}  // namespace vel
