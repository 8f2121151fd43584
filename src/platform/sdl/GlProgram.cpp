/*
 * Builds a GL program from two shader sources and sets its uniforms by name. Compiling and linking
 * hand the driver's log back through `error`, and a failed build leaves no program behind. The
 * setters find their uniforms through one cache that lives as long as the program. They write to
 * whichever program GL has current, so use() has to come before set().
 */
#include "platform/sdl/GlProgram.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

namespace vel {

namespace {

GLuint compile(GLenum stage, const char* source, const std::string& name, std::string& error) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so log.data() is a valid empty string when the driver gives no
    // log.
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = "shader '" + name + "' (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
            " stage) does not compile: " + log.data();
    glDeleteShader(shader);
    return 0;
}

}  // namespace

// If a program was built, its GL context must still be current here.
GlProgram::~GlProgram() {
    destroy();
}

bool GlProgram::build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                      std::string& error) {
    // Drops any earlier program and its cached locations, so one object can be built again.
    destroy();
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (!vs) return false;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; GL frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
    glGetProgramInfoLog(program_, length, nullptr, log.data());
    error = "shader '" + name + "' does not link: " + log.data();
    destroy();
    return false;
}

void GlProgram::destroy() {
    if (program_) glDeleteProgram(program_);
    program_ = 0;
    locations_.clear();
}

void GlProgram::use() const {
    glUseProgram(program_);
}

int GlProgram::location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const int at = glGetUniformLocation(program_, uniform);
    // A name the program lacks gives -1, which is cached too; glUniform calls silently ignore that
    // location.
    locations_.emplace(uniform, at);
    return at;
}

void GlProgram::set(const char* u, float v) {
    glUniform1f(location(u), v);
}
void GlProgram::set(const char* u, int v) {
    glUniform1i(location(u), v);
}
void GlProgram::set(const char* u, glm::vec3 v) {
    glUniform3fv(location(u), 1, glm::value_ptr(v));
}
void GlProgram::set(const char* u, glm::vec4 v) {
    glUniform4fv(location(u), 1, glm::value_ptr(v));
}
void GlProgram::set(const char* u, const glm::mat4& m) {
    glUniformMatrix4fv(location(u), 1, GL_FALSE, glm::value_ptr(m));
}

}  // namespace vel
