#include "platform/scene/SceneJson.h"

// The DOM is built through the parser's event interface rather than by json::parse, so that the
// reader knows at every moment where in the file it stands and can refuse deep nesting before
// building it.

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/LoadContext.h"

namespace vel {

namespace {

using Json = nlohmann::json;

// The library's messages open with "[json.exception.parse_error.101] "; the rest is the reason.
std::string reasonOf(const Json::exception& e) {
    std::string text = e.what();
    if (text.rfind("[json.exception.", 0) == 0) {
        size_t close = text.find("] ");
        if (close != std::string::npos) text.erase(0, close + 2);
    }
    return text;
}

class TrackingBuilder {
  public:
    explicit TrackingBuilder(Json& root) : root_(root) {}

    bool null() { return put(nullptr); }
    bool boolean(bool v) { return put(v); }
    bool number_integer(Json::number_integer_t v) { return put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return put(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return put(v); }
    bool string(Json::string_t& v) {
        // An object's "name" makes error messages readable for everything inside it.
        if (!open_.empty() && !open_.back().isArray && open_.back().key == "name") open_.back().name = v;
        return put(std::move(v));
    }
    bool binary(Json::binary_t& v) { return put(std::move(v)); }
    bool start_object(std::size_t) { return open(Json::object(), false); }
    bool key(Json::string_t& k) {
        open_.back().key = k;
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array(), true); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const Json::exception& e) {
        // Syntax errors (ids 1xx) and values the parser cannot hold (a number too large).
        error_ = (e.id < 200 ? "not valid JSON: " : "") + reasonOf(e);
        return false;
    }

    const std::string& error() const { return error_; }

    // Where the reader stands: "objects[2] 'Wolf' . components[0] . health".
    std::string where() const {
        std::string out;
        for (size_t i = 0; i < open_.size(); ++i) {
            const Level& l = open_[i];
            if (l.isArray) {
                // An array's last element is the one being read while something inside it is open.
                size_t index = l.container->size() - (i + 1 < open_.size() ? 1 : 0);
                out += "[" + std::to_string(index) + "]";
            } else {
                if (!l.name.empty()) out += " '" + l.name + "'";
                if (!l.key.empty()) out += (out.empty() ? "" : " . ") + l.key;
            }
        }
        return out.empty() ? "the top level" : out;
    }

  private:
    struct Level {
        Json* container;
        bool isArray;
        std::string key;   // objects: the member being read
        std::string name;  // objects: their "name", once read
    };

    Json* place(Json&& value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Level& top = open_.back();
        if (top.isArray) {
            top.container->push_back(std::move(value));
            return &top.container->back();
        }
        Json& slot = (*top.container)[top.key];
        slot = std::move(value);
        return &slot;
    }
    bool put(Json&& value) {
        place(std::move(value));
        return true;
    }
    bool open(Json&& container, bool isArray) {
        if (static_cast<int>(open_.size()) >= kMaxJsonDepth) {
            error_ = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels of arrays and objects";
            return false;
        }
        // A pointer into the parent stays valid: nothing is added to the parent until this closes.
        open_.push_back({place(std::move(container)), isArray, {}, {}});
        return true;
    }
    bool close() {
        open_.pop_back();
        return true;
    }

    Json& root_;
    std::vector<Level> open_;
    std::string error_;
};

}  // namespace

Json parseSceneJson(const std::string& text, const std::string& file) {
    Json root;
    TrackingBuilder builder(root);
    bool ok = false;
    try {
        ok = Json::sax_parse(text, &builder);
    } catch (const Json::exception& e) {
        throw LoadError(file + ": at " + builder.where() + ": " + reasonOf(e));
    }
    if (!ok) throw LoadError(file + ": at " + builder.where() + ": " + builder.error());
    return root;
}

Json readSceneJson(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LoadError(path + ": cannot be read: " + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw LoadError(path + ": cannot be read");
    return parseSceneJson(text.str(), path);
}

}  // namespace vel
