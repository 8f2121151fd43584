#pragma once
// What the scene loader knows while it reads one file: where it is (file, object, component,
// field) for error messages, and the references it still has to resolve once every object exists.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vel {

class Object;
class Component;
class TemplateLibrary;

// A broken scene or template file. The message names the file, the object and the field.
class LoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class LoadContext {
  public:
    LoadContext(std::string file, TemplateLibrary* templates)
        : file_(std::move(file)), templates_(templates) {}

    [[noreturn]] void fail(const std::string& what) const;
    std::string where() const;

    void pushObject(const std::string& path) { objects_.push_back(path); }
    void popObject() { objects_.pop_back(); }
    void setComponent(std::string c) { component_ = std::move(c); }
    void clearFields() {
        fields_.clear();
        indices_.clear();
    }
    // Fields nest (a record inside a component); the message shows the whole path.
    void pushField(std::string f) { fields_.push_back(std::move(f)); }
    void popField() { fields_.pop_back(); }
    void pushIndex(int i) { indices_.push_back(i); }
    void popIndex() { indices_.pop_back(); }

    void deferObject(const std::string& path, std::function<void(Object*)> set);
    void deferComponent(const std::string& path, std::function<Component*(Object*)> pick,
                        std::function<void(Component*)> set);
    // Resolves every deferred reference against `find` (path -> object); fails on the first miss.
    void resolve(const std::function<Object*(const std::string&)>& find);

    TemplateLibrary* templates() const { return templates_; }
    const std::string& file() const { return file_; }
    // The file being read now: a scene's included part files are read under their own name.
    void setFile(std::string file) { file_ = std::move(file); }

  private:
    struct Pending {
        std::string where;
        std::string path;
        std::function<void(Object*)> setObject;
        std::function<Component*(Object*)> pick;
        std::function<void(Component*)> setComponent;
    };
    std::string file_;
    TemplateLibrary* templates_;
    std::vector<std::string> objects_;
    std::string component_;
    std::vector<std::string> fields_;
    std::vector<int> indices_;
    std::vector<Pending> pending_;
};

}  // namespace vel
