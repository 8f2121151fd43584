#pragma once
// A linked vertex + fragment shader pair and its uniforms by name. Sources are written for
// GLSL 330 core within what GLSL ES 300 also has (no fixed function, no geometry stages), so the
// same text ports to phones by swapping the version line.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <unordered_map>

namespace vel {

class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure returns false and names the stage and the compiler's words.
    bool build(const std::string& name, const char* vertexSource, const char* fragmentSource,
               std::string& error);
    void destroy();
    void use() const;
    unsigned id() const { return program_; }

    void set(const char* uniform, float v);
    void set(const char* uniform, int v);
    void set(const char* uniform, glm::vec3 v);
    void set(const char* uniform, glm::vec4 v);
    void set(const char* uniform, const glm::mat4& m);

  private:
    int location(const char* uniform);
    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace vel
