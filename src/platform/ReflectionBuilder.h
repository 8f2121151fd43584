/*
 * Turns member pointers into tables of closures that can be called by name. The body after
 * VEL_REFLECT runs once, on the first staticType() call: field() picks a FieldCodec from the
 * member's type at compile time, and op() wraps a method behind a Value argument. The finished
 * table sits in a function-local static whose address goes to the TypeRegistry. Later a field
 * closure casts the untyped instance back to its class and runs the codec, which recurses through
 * vectors and records. Code after ctx.fail() relies on that call not returning.
 */
#pragma once
// The builder that fills a class's reflection table, and how each field type is read from JSON.
// Included by .cpp files only (it pulls in the JSON library).
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/LoadContext.h"
#include "platform/Reflection.h"
#include "platform/scene/Template.h"

namespace vel {

using Json = nlohmann::json;

// FieldCodec<T>::read(json, T&, ctx) reads one field value; errors go through ctx.fail().
template <class T, class = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
    static void read(const Json& j, bool& out, LoadContext& ctx) {
        if (!j.is_boolean()) ctx.fail("expected true or false");
        out = j.get<bool>();
    }
};
template <>
struct FieldCodec<int> {
    static void read(const Json& j, int& out, LoadContext& ctx) { out = readInt(j, ctx); }
    static int readInt(const Json& j, LoadContext& ctx) {
        // True for signed and unsigned integers alike, but 3.0 is stored as a floating-point
        // number and is refused.
        if (!j.is_number_integer()) ctx.fail("expected a whole number");
        // Compared in the signedness the JSON library stored, before any narrowing. 3000000000 is
        // held unsigned and fails against 2147483647; 18446744073709551615 read as int64_t would
        // turn into -1 and pass.
        const bool fits = j.is_number_unsigned()
                              ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                              : j.get<std::int64_t>() >= INT32_MIN && j.get<std::int64_t>() <= INT32_MAX;
        if (!fits) ctx.fail("the whole number " + j.dump() + " is out of range");
        return j.get<int>();
    }
};
template <>
struct FieldCodec<float> {
    static void read(const Json& j, float& out, LoadContext& ctx) { out = readFloat(j, ctx); }
    static float readFloat(const Json& j, LoadContext& ctx) {
        if (!j.is_number()) ctx.fail("expected a number");
        const double value = j.get<double>();
        // Written as a negated <= so that NaN, which fails every comparison, is refused too. The
        // test runs on the double because converting one beyond float's range, such as 1e39, is
        // undefined.
        if (!(std::fabs(value) <= FLT_MAX)) ctx.fail("the number " + j.dump() + " is out of range");
        return static_cast<float>(value);
    }
};
template <>
struct FieldCodec<std::string> {
    static void read(const Json& j, std::string& out, LoadContext& ctx) {
        if (!j.is_string()) ctx.fail("expected a string");
        out = j.get<std::string>();
    }
};

// Writes N consecutive floats starting at `out`; the vector codecs pass the address of x and count
// on y, z and w following it in memory.
template <int N>
inline void readFloats(const Json& j, float* out, LoadContext& ctx) {
    if (!j.is_array() || j.size() != N) ctx.fail("expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) ctx.fail("expected an array of " + std::to_string(N) + " numbers");
        out[i] = FieldCodec<float>::readFloat(j[i], ctx);
    }
}
template <>
struct FieldCodec<glm::vec2> {
    static void read(const Json& j, glm::vec2& o, LoadContext& c) { readFloats<2>(j, &o.x, c); }
};
template <>
struct FieldCodec<glm::vec3> {
    static void read(const Json& j, glm::vec3& o, LoadContext& c) { readFloats<3>(j, &o.x, c); }
};
template <>
struct FieldCodec<glm::vec4> {
    // Colours: [r, g, b] or [r, g, b, a], 0..1.
    static void read(const Json& j, glm::vec4& o, LoadContext& c) {
        // Three numbers mean an opaque colour. Everything else, non-arrays included, goes to the
        // four-number reader, so its error asks for 4 numbers.
        if (j.is_array() && j.size() == 3) {
            readFloats<3>(j, &o.x, c);
            o.w = 1.0f;
        } else {
            readFloats<4>(j, &o.x, c);
        }
    }
};
template <>
struct FieldCodec<glm::quat> {
    // Rotations are written as Euler angles in degrees.
    static void read(const Json& j, glm::quat& o, LoadContext& c) {
        glm::vec3 e;
        readFloats<3>(j, &e.x, c);
        o = Transform::fromEuler(e);
    }
};

// Object references are paths within the file being loaded ("Canvas/StartPanel"); null is empty.
template <>
struct FieldCodec<Handle<Object>> {
    // The path is only queued here, since the object it names may not have been read yet. The
    // callback holds `out` by reference, so the handle must stay at the same address until the
    // context runs it.
    static void read(const Json& j, Handle<Object>& out, LoadContext& ctx) {
        if (j.is_null()) return out.reset();
        if (!j.is_string()) ctx.fail("expected an object path");
        ctx.deferObject(j.get<std::string>(), [&out](Object* o) { out = o; });
    }
};
// Template names; the template is read and checked while the scene loads.
template <>
struct FieldCodec<TemplateRef> {
    static void read(const Json& j, TemplateRef& out, LoadContext& ctx);
};

// Component references: the path of the object that carries the component.
template <class T>
struct FieldCodec<Handle<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    // is_base_of needs the full definition of T, so a .cpp that registers such a handle must
    // include T's header. The cast down from Component* is sound because the finder asked the
    // object for that same T.
    static void read(const Json& j, Handle<T>& out, LoadContext& ctx) {
        if (j.is_null()) return out.reset();
        if (!j.is_string()) ctx.fail("expected an object path");
        ctx.deferComponent(
            j.get<std::string>(), [](Object* o) -> Component* { return o->getComponent<T>(); },
            [&out](Component* c) { out = static_cast<T*>(c); });
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(const Json& j, std::vector<T>& out, LoadContext& ctx) {
        if (!j.is_array()) ctx.fail("expected an array");
        // Clearing first makes every element a fresh default, so the file's list replaces the old
        // one and a record element that omits a field gets its default, not the previous entry's
        // value.
        out.clear();
        out.resize(j.size());  // sized once: deferred references keep pointers into it
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.pushIndex(static_cast<int>(i));
            // Binds a plain T& to the element, so a std::vector<bool>, whose elements are proxies,
            // does not compile here.
            FieldCodec<T>::read(j[i], out[i], ctx);
            ctx.popIndex();
        }
    }
};

// Enums: specialise EnumNames<E> with a list of {value, "Name"} pairs.
template <class E>
struct EnumNames;
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(const Json& j, E& out, LoadContext& ctx) {
        if (j.is_string()) {
            // Names must match exactly, case included. A whole number skips this list and is cast
            // straight to the enum once it fits an int.
            for (auto& [value, name] : EnumNames<E>::list)
                if (j.get<std::string>() == name) {
                    out = value;
                    return;
                }
            ctx.fail("unknown value '" + j.get<std::string>() + "'");
        }
        if (j.is_number_integer()) {
            out = static_cast<E>(FieldCodec<int>::readInt(j, ctx));
            return;
        }
        ctx.fail("expected a name");
    }
};

// Plain records of settings (classes with `static void reflect(RecordBuilder<T>&)`).
template <class T>
class RecordBuilder;
// Holds when T::reflect(b) compiles and is accessible; a private reflect() makes the type look
// like one without a codec.
template <class T>
concept ReflectedRecord = requires(RecordBuilder<T>& b) {
    T::reflect(b);
};

template <class Owner>
class RecordBuilder {
  public:
    // Keeps a reference, so the vector must outlive the builder. The closures capture the member
    // pointer alone and stay valid after the builder is gone.
    explicit RecordBuilder(std::vector<FieldInfo>& fields) : fields_(fields) {}
    template <class F>
    RecordBuilder& field(const char* name, F Owner::*member) {
        fields_.push_back({name, [member](void* inst, const Json& j, LoadContext& ctx) {
                               // The void* carries no type check: it must point to an Owner, or
                               // the write lands in the wrong memory.
                               FieldCodec<F>::read(j, static_cast<Owner*>(inst)->*member, ctx);
                           }});
        return *this;
    }

  protected:
    std::vector<FieldInfo>& fields_;
};

void readRecordFields(const std::vector<FieldInfo>& fields, void* instance, const Json& j, LoadContext& ctx);

template <ReflectedRecord T>
struct FieldCodec<T> {
    static void read(const Json& j, T& out, LoadContext& ctx) {
        // Built on the first read of a T and shared by every later one.
        static const std::vector<FieldInfo> fields = [] {
            std::vector<FieldInfo> f;
            RecordBuilder<T> b(f);
            T::reflect(b);
            return f;
        }();
        readRecordFields(fields, &out, j, ctx);
    }
};

// Naming a method through T gives a pointer typed by the class that declares it. Without an
// override &T::onUpdate is void (Component::*)(); an override in T or in a class between changes
// that type and sets the bit. Overriding onUpdate and onGui gives 1 | 8 = 9. The hooks must be
// accessible and not overloaded in T.
template <class T>
constexpr unsigned hookMaskOf() {
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>) m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onFixedUpdate), void (Component::*)()>) m |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onGui), void (Component::*)()>) m |= kHookGui;
    return m;
}

template <class T>
class TypeBuilder : public RecordBuilder<T> {
  public:
    explicit TypeBuilder(TypeInfo& t) : RecordBuilder<T>(t.fields), type_(t) {}

    // Inherit the fields and operations of a reflected base class.
    template <class Base>
    TypeBuilder& base() {
        const TypeInfo& b = Base::staticType();
        // The copied closures still cast the instance to Base, with no pointer adjustment, so Base
        // must sit at the same address as T.
        type_.fields.insert(type_.fields.begin(), b.fields.begin(), b.fields.end());
        // TypeInfo::operation() returns the first match, so for a name both classes use, whichever
        // of op() and base() ran first decides.
        type_.operations.insert(type_.operations.end(), b.operations.begin(), b.operations.end());
        return *this;
    }

    // The overload chosen by the method's signature fixes how the Value is converted. The cast to
    // T is unchecked, so an operation may only be called on a component of T or a class derived
    // from it. Methods inherited from a base are accepted too.
    TypeBuilder& op(const char* name, void (T::*fn)()) {
        type_.operations.push_back(
            {name, [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); }, false});
        return *this;
    }
    TypeBuilder& op(const char* name, void (T::*fn)(bool)) {
        type_.operations.push_back(
            {name, [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(v.asBool()); }, true});
        return *this;
    }
    TypeBuilder& op(const char* name, void (T::*fn)(int)) {
        type_.operations.push_back(
            {name, [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(v.asInt()); }, true});
        return *this;
    }
    TypeBuilder& op(const char* name, void (T::*fn)(float)) {
        type_.operations.push_back(
            {name, [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(v.asFloat()); }, true});
        return *this;
    }
    TypeBuilder& op(const char* name, void (T::*fn)(const std::string&)) {
        type_.operations.push_back(
            {name, [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(v.asString()); }, true});
        return *this;
    }
    TypeBuilder& op(const char* name, void (T::*fn)(const Value&)) {
        type_.operations.push_back(
            {name, [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(v); }, true});
        return *this;
    }
    TypeBuilder& op(const char* name, void (T::*fn)(glm::vec3)) {
        type_.operations.push_back(
            {name, [fn](Component& c, const Value& v) { (static_cast<T&>(c).*fn)(v.asVec3()); }, true});
        return *this;
    }

  private:
    TypeInfo& type_;
};

// One table per T: `name` and `fill` count on the first call only. `fill` must not ask for T's own
// staticType(), because re-entering a static that is still being initialised is undefined; asking
// for a base's is fine.
template <class T>
const TypeInfo& buildTypeInfo(const char* name, void (*fill)(TypeBuilder<T>&)) {
    static TypeInfo info = [&] {
        TypeInfo t;
        t.name = name;
        // An abstract class cannot be built with new, so its `create` stays empty, while its table
        // still serves derived classes through base().
        if constexpr (!std::is_abstract_v<T>) t.create = [] { return std::unique_ptr<Component>(new T()); };
        t.hooks = hookMaskOf<T>();
        TypeBuilder<T> b(t);
        fill(b);
        return t;
    }();
    return info;
}

struct TypeRegistration {
    // The registry stores this address, so `t` must live as long as the registry is used;
    // buildTypeInfo's static does.
    explicit TypeRegistration(const TypeInfo& t) { TypeRegistry::instance().add(&t); }
};

}  // namespace vel

// The fill function is declared first because staticType() needs its address; the braces after the
// macro become its body. The static registration object builds the table and adds it during static
// initialisation. Class is pasted into identifiers, so it must be a plain name used inside its own
// namespace, and that text is the name it is found by.
#define VEL_REFLECT(Class)                                                             \
    static void velReflect_##Class(::vel::TypeBuilder<Class>& r);                      \
    const ::vel::TypeInfo& Class::staticType() {                                       \
        return ::vel::buildTypeInfo<Class>(#Class, &velReflect_##Class);               \
    }                                                                                  \
    static const ::vel::TypeRegistration velRegistration_##Class{Class::staticType()}; \
    static void velReflect_##Class([[maybe_unused]] ::vel::TypeBuilder<Class>& r)
