/*
 * Reads a Value as the type the receiver wants, converting between some of the types and otherwise
 * falling back to false, zero, an empty string or null. get_if gives null on a mismatch where
 * std::get would throw, so a wrong argument type ends in the fallback.
 */
#include "platform/Value.h"

namespace vel {

bool Value::asBool() const {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int>(&v)) return *i != 0;
    if (auto* f = std::get_if<float>(&v)) return *f != 0.0f;
    return false;
}
int Value::asInt() const {
    if (auto* i = std::get_if<int>(&v)) return *i;
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* f = std::get_if<float>(&v)) return static_cast<int>(*f);
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    return 0;
}
float Value::asFloat() const {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    return 0.0f;
}
// Only strings and ints have a text form here; a float or a bool gives an empty string.
std::string Value::asString() const {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    return {};
}
glm::vec3 Value::asVec3() const {
    if (auto* p = std::get_if<glm::vec3>(&v)) return *p;
    return glm::vec3(0.0f);
}
Object* Value::asObject() const {
    if (auto* o = std::get_if<Object*>(&v)) return *o;
    return nullptr;
}

}  // namespace vel
