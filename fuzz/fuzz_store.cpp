// Fuzzes the progress store opening a hostile file: the input is the file found at the store's
// path. The store must open it (reading every value), move it aside as damaged, or refuse with an
// error naming the file, and a store that opened must take a write.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/Log.h"
#include "platform/ProgressStore.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "velmora-fuzz-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        vel::Log::setQuiet(true);
        return fs::path(pattern);
    }();
    const fs::path path = folder / "progress.db";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        vel::ProgressStore store(path.string());
        store.getInt("TotalScore");
        store.getString("LastRewardTime");
        store.setInt("TotalScore", store.getInt("TotalScore") + 1);
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).find(path.string()) == std::string::npos) __builtin_trap();
    }
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
    return 0;
}
