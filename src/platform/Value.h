/*
 * Carries one argument of several possible types, or none, in a variant that implicit constructors
 * fill and the as-readers convert back.
 */
#pragma once
// The optional argument of a named message or a button binding.
#include <glm/vec3.hpp>
#include <string>
#include <variant>

namespace vel {

class Object;

struct Value {
    // monostate comes first, so a default-made Value has index 0, which is what empty() tests.
    std::variant<std::monostate, bool, int, float, std::string, glm::vec3, Object*> v;

    Value() = default;
    Value(bool b) : v(b) {}
    Value(int i) : v(i) {}
    Value(float f) : v(f) {}
    Value(double d) : v(static_cast<float>(d)) {}
    // Without this overload a string literal would pick the bool constructor, since pointer to
    // bool is a built-in conversion.
    Value(const char* s) : v(std::string(s)) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(glm::vec3 p) : v(p) {}
    Value(Object* o) : v(o) {}

    bool empty() const { return v.index() == 0; }
    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    std::string asString() const;
    glm::vec3 asVec3() const;
    Object* asObject() const;
};

}  // namespace vel
