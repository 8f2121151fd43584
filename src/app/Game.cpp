#include "Game.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>

#include "platform/Engine.h"
#include "platform/LoadContext.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Random.h"
#include "platform/UrlOpener.h"
#include "platform/ads/AdServices.h"
#include "platform/scene/SceneCatalogue.h"
#include "platform/sdl/WindowedBackend.h"

namespace vel::app {

namespace {

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

int runHeadless(Engine& engine, int frames) {
    for (int i = 0; frames < 0 || i < frames; ++i) {
        engine.runFrame();
        if (engine.quitRequested()) break;
    }
    return 0;
}

}  // namespace

int runGame(const Options& options, const std::string& executable) {
    if (!options.headless && !displayAvailable()) {
        std::cerr << "velmora: no display to open a window on (DISPLAY is not set); "
                     "run with --headless to play without a window\n";
        return 1;
    }
    std::unique_ptr<ProgressStore> store;
    try {
        std::string path = options.dataDir.empty()
                               ? ProgressStore::defaultPath()
                               : (std::filesystem::path(options.dataDir) / "progress.db").string();
        store = std::make_unique<ProgressStore>(path);
        // The log goes beside the store, so a player's report can carry both.
        Log::openFile((std::filesystem::path(path).parent_path() / "velmora.log").string());
    } catch (const std::exception& e) {
        std::cerr << "velmora: " << e.what() << '\n';
        return 1;
    }

    EngineConfig config;
    config.assetsDir = findAssets(options.assetsDir, executable);
    Engine engine(config, *store);
    // Services the game reaches from inside hooks are made before the first hook runs.
    AdServices::install(engine);
    // Every run of the game plays out differently.
    Random::of(engine).seed(std::random_device{}());
    std::string first = options.scene.empty() ? engine.scenes().nameAt(0) : options.scene;
    try {
        engine.loadSceneNow(first);
    } catch (const LoadError& e) {
        std::cerr << "velmora: " << e.what() << '\n';
        return 1;
    }
    if (options.headless) return runHeadless(engine, options.frames);

    // A player at a desktop gets store pages and mail opened for real; headless runs only record them.
    UrlOpener::of(engine).setLaunchesHandler(true);
    WindowedConfig windowConfig;
    windowConfig.dataDir = std::filesystem::path(store->path()).parent_path().string();
    WindowedBackend window(engine, windowConfig);
    return window.run(options.frames, options.screenshot);
}

}  // namespace vel::app
