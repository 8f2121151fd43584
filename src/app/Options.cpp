#include "Options.h"

#include <charconv>
#include <filesystem>

namespace vel::app {

std::string usage() {
    return "Usage: velmora [options]\n"
           "  --help              show this text\n"
           "  --headless          run without a window (fixed 1/60 s frames)\n"
           "  --scene NAME        start in scene NAME (default: the main menu)\n"
           "  --frames N          run N frames, then exit\n"
           "  --data-dir DIR      keep the progress store in DIR\n"
           "  --assets DIR        read scenes and templates from DIR\n"
           "  --screenshot FILE   save the last frame as a PNG picture (with --frames)\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
            if (o.scene.empty()) {
                error = "--scene needs a scene name";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--frames") {
            std::string n;
            if (!value(n)) return std::nullopt;
            auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), o.frames);
            if (ec != std::errc() || end != n.data() + n.size() || o.frames < 0) {
                error = "--frames needs a whole number of frames, not '" + n + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

std::string findAssets(const std::string& flag, const std::string& executable) {
    namespace fs = std::filesystem;
    if (!flag.empty()) return flag;
    std::error_code ec;
    fs::path exe = fs::canonical(executable, ec);
    if (!ec) {
        for (fs::path candidate :
             {exe.parent_path() / "assets", exe.parent_path().parent_path() / "share/velmora/assets"})
            if (fs::exists(candidate / "scenes/catalogue.json")) return candidate.string();
    }
    return VELMORA_SOURCE_ASSETS;
}

}  // namespace vel::app
