// Fuzzes the scene and template loader: the input is a scene file, optionally followed by
// template files, each after a line "@@" (the first is templates/T1.json, then T2, ...). The
// game's own templates and materials are there too, so real scenes make good seeds.
//
// Every input must either load or be refused with a LoadError; anything else is a fault.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/LoadContext.h"
#include "platform/Log.h"
#include "platform/ProgressStore.h"

namespace fs = std::filesystem;

namespace {

void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

const fs::path& assets() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "velmora-fuzz-scene-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        fs::path dir = pattern;
        fs::create_directories(dir / "scenes");
        fs::copy(fs::path(VELMORA_SOURCE_ASSETS) / "templates", dir / "templates");
        fs::copy(fs::path(VELMORA_SOURCE_ASSETS) / "materials", dir / "materials");
        writeFile(dir / "scenes" / "catalogue.json", R"({"scenes": ["Fuzz"]})");
        vel::Log::setQuiet(true);
        return dir;
    }();
    return folder;
}

std::vector<std::string> split(const std::string& input) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t at = input.find("\n@@\n", start);
        parts.push_back(input.substr(start, at == std::string::npos ? at : at - start));
        if (at == std::string::npos) return parts;
        start = at + 4;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& dir = assets();
    const std::vector<std::string> parts = split(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<fs::path> written;
    writeFile(dir / "scenes" / "Fuzz.json", parts[0]);
    for (size_t i = 1; i < parts.size() && i <= 8; ++i) {
        written.push_back(dir / "templates" / ("T" + std::to_string(i) + ".json"));
        writeFile(written.back(), parts[i]);
    }
    {
        vel::ProgressStore store;
        vel::EngineConfig config;
        config.assetsDir = dir.string();
        vel::Engine engine(config, store);
        try {
            engine.loadSceneNow("Fuzz");
        } catch (const vel::LoadError&) {
        }
    }
    for (const fs::path& p : written) fs::remove(p);
    return 0;
}
