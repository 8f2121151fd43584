/*
 * Turns the command line into an Options value and works out where the game's data lies. main
 * parses the arguments first, and a refusal comes back as an empty optional plus a message that it
 * prints above the usage text. It then passes the path from executablePath to runGame, which hands
 * it to findAssets along with the --assets value. Nothing here keeps state between calls.
 */
#include "Options.h"

#include <charconv>
#include <filesystem>
#include <type_traits>

// Where an installed game's data sits, relative to the executable's folder.
#ifndef VELMORA_DATA_FROM_BIN
#define VELMORA_DATA_FROM_BIN "../share/velmora"
#endif

namespace vel::app {

std::string usage() {
    return "Usage: velmora [options]\n"
           "  --help              show this text\n"
           "  --headless          run without a window (fixed 1/60 s frames)\n"
           "  --scene NAME        start in scene NAME (default: the main menu)\n"
           "  --frames N          run N frames, then exit\n"
           "  --data-dir DIR      keep the progress store in DIR\n"
           "  --assets DIR        read scenes and templates from DIR\n"
           "  --screenshot FILE   save the last frame as a PNG picture (with --frames)\n"
           "  --autoplay          a bot plays a level through the player's controls (with --level);\n"
           "                      exit code 0 when it wins, 3 when it loses\n"
           "  --level N           the level to autoplay, numbered from 1 as on the level selection\n"
           "  --seed S            fix the game's random source, so a run can be played again\n";
}

std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the option's value, so the loop does not read it as an option. The
        // reference a stays on the option's own name, which is what the messages quote.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // A whole number that is not negative, or an error naming the option.
        auto number = [&](auto& out, const char* what) {
            std::string n;
            if (!value(n)) return false;
            // from_chars stops at the first character that does not fit, so end must reach the end
            // of the text: "12x" parses as 12 but is refused. An unsigned target already rejects a
            // minus sign here; a signed one accepts "-5", hence the separate sign check.
            auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), out);
            bool negative = false;
            if constexpr (std::is_signed_v<std::decay_t<decltype(out)>>) negative = out < 0;
            if (ec != std::errc() || end != n.data() + n.size() || negative) {
                error = a + " needs " + what + ", not '" + n + "'";
                return false;
            }
            return true;
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad argument later in the line is still reported
            // instead of the help.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--frames") {
            if (!number(o.frames, "a whole number of frames")) return std::nullopt;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--level") {
            if (!number(o.level, "a level number from 1")) return std::nullopt;
            if (o.level < 1) {
                // By now i stands on the value, so args[i] is the number as typed.
                error = "--level needs a level number from 1, not '" + args[i] + "'";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            // A plain integer for from_chars to fill; the optional is set only on success, which
            // keeps a given seed of 0 distinct from no seed.
            unsigned seed = 0;
            if (!number(seed, "a whole number")) return std::nullopt;
            o.seed = seed;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop so that --autoplay and --level may come in either order. Level 0 can
    // only mean that none was given.
    if (o.autoplay && o.level == 0) {
        error = "--autoplay needs --level N";
        return std::nullopt;
    }
    return o;
}

std::string findAssets(const std::string& flag, const std::string& executable) {
    namespace fs = std::filesystem;
    // The named folder is returned unchecked; runGame looks for the catalogue in it.
    if (!flag.empty()) return flag;
    std::error_code ec;
    // Resolves symbolic links, so a link to the program elsewhere still leads to the folder of the
    // real executable.
    fs::path exe = fs::canonical(executable, ec);
    if (ec) return {};
    for (fs::path candidate : {exe.parent_path() / "assets", exe.parent_path() / VELMORA_DATA_FROM_BIN})
        if (fs::exists(candidate / "scenes/catalogue.json", ec)) return candidate.lexically_normal().string();
    return {};
}

std::string executablePath(const std::string& argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without a readable /proc/self/exe this falls back to argv0, which findAssets resolves
    // against the working directory if it is relative.
    return ec ? argv0 : self.string();
}

}  // namespace vel::app
