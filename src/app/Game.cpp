#include "Game.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>

#include "AutoplayBot.h"
#include "level/GameCntroller.h"
#include "platform/Engine.h"
#include "platform/LoadContext.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"
#include "platform/Random.h"
#include "platform/UrlOpener.h"
#include "platform/ads/AdServices.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/SceneCatalogue.h"
#include "platform/sdl/WindowedBackend.h"

namespace vel::app {

namespace {

bool displayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

int runHeadless(Engine& engine, int frames, const AutoplayBot* bot) {
    for (int i = 0; frames < 0 || i < frames; ++i) {
        engine.runFrame();
        if (engine.quitRequested() || (bot && bot->finished())) break;
    }
    return 0;
}

// The bot's level is the stored level to play; it starts straight in the gameplay scene.
constexpr const char* kGameplayScene = "MainScene";
// A level that is neither won nor lost in an hour of game time has a fault; stop there.
constexpr int kAutoplayFrameLimit = 60 * 60 * 60;

int autoplayExitCode(const AutoplayBot& bot) {
    std::cout << bot.summary() << std::endl;
    if (!bot.finished()) return 1;
    return bot.result()->won ? 0 : 3;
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
        if (options.autoplay && options.dataDir.empty()) {
            // The bot plays from a fresh start and leaves the player's own progress alone.
            store = std::make_unique<ProgressStore>();
        } else {
            std::string path = options.dataDir.empty()
                                   ? ProgressStore::defaultPath()
                                   : (std::filesystem::path(options.dataDir) / "progress.db").string();
            store = std::make_unique<ProgressStore>(path);
            // The log goes beside the store, so a player's report can carry both.
            Log::openFile((std::filesystem::path(path).parent_path() / "velmora.log").string());
        }
    } catch (const std::exception& e) {
        std::cerr << "velmora: " << e.what() << '\n';
        return 1;
    }

    EngineConfig config;
    config.assetsDir = findAssets(options.assetsDir, executable);
    if (config.assetsDir.empty()) {
        std::cerr << "velmora: cannot find the game's data (scenes/catalogue.json) beside " << executable
                  << "; name its folder with --assets DIR\n";
        return 1;
    }
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::path(config.assetsDir) / "scenes/catalogue.json", ec)) {
        std::cerr << "velmora: --assets " << config.assetsDir << " holds no scenes/catalogue.json\n";
        return 1;
    }
    Engine engine(config, *store);
    // Services the game reaches from inside hooks are made before the first hook runs.
    AdServices::install(engine);
    // A player's game may use the network from the first scene on (the cross promotion, when it
    // has a list address); headless runs send nothing.
    if (!options.headless) HttpClient::of(engine).setReachable(true);
    // Every run of the game plays out differently, unless a seed makes it play out again.
    Random::of(engine).seed(options.seed ? *options.seed : std::random_device{}());
    std::string first = options.scene.empty() ? engine.scenes().nameAt(0) : options.scene;
    if (options.autoplay) {
        first = kGameplayScene;
        store->setInt("Levels", options.level - 1);
    }
    try {
        engine.loadSceneNow(first);
    } catch (const LoadError& e) {
        std::cerr << "velmora: " << e.what() << '\n';
        return 1;
    }
    AutoplayBot* bot = nullptr;
    if (options.autoplay) {
        GameCntroller* level = GameCntroller::ins.get();
        const int levels = level ? static_cast<int>(level->myLevels.size()) : 0;
        if (options.level > levels) {
            std::cerr << "velmora: there is no level " << options.level << ": the game has " << levels
                      << " levels (1 to " << levels << ")\n";
            return 2;
        }
        bot = &engine.addSystem(std::make_unique<AutoplayBot>(engine, options.level));
    }
    if (options.headless) {
        const int frames = bot && options.frames < 0 ? kAutoplayFrameLimit : options.frames;
        const int code = runHeadless(engine, frames, bot);
        return bot ? autoplayExitCode(*bot) : code;
    }

    // A player at a desktop gets store pages and mail opened for real; headless runs only record them.
    UrlOpener::of(engine).setLaunchesHandler(true);
    WindowedConfig windowConfig;
    windowConfig.dataDir = std::filesystem::path(store->path()).parent_path().string();
    WindowedBackend window(engine, windowConfig);
    if (bot) bot->quitAfterFinishing(3.0);
    const int code = window.run(options.frames, options.screenshot);
    return bot && code == 0 ? autoplayExitCode(*bot) : code;
}

}  // namespace vel::app
