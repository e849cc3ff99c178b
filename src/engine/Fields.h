#pragma once

#include "engine/Color.h"
#include "engine/Handle.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

#include <nlohmann/json.hpp>

#include <array>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;

/// Collects a component's fields for the state dump: one `f("name", value)` per field, chained.
/// Numbers, flags, texts, enums (as their numbers), vectors and colours (as arrays), handles
/// (as the target's name, or null), records that report their own fields (a `ReportFields(Fields&)
/// const` member: written as an object) and arrays or maps of these are written.
class Fields {
public:
    explicit Fields(nlohmann::json& out) : out(out) {}

    template <class T>
    Fields& operator()(std::string_view name, const T& value) {
        out[std::string(name)] = ToJson(value);
        return *this;
    }

    template <class T>
    static nlohmann::json ToJson(const T& v) {
        if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T>) {
            return v;
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<std::underlying_type_t<T>>(v);
        } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(v));
        } else if constexpr (std::is_same_v<T, Vector3>) {
            return nlohmann::json::array({v.x, v.y, v.z});
        } else if constexpr (std::is_same_v<T, Vector2>) {
            return nlohmann::json::array({v.x, v.y});
        } else if constexpr (std::is_same_v<T, Color>) {
            return nlohmann::json::array({v.r, v.g, v.b, v.a});
        } else if constexpr (requires(const T& t, Fields& f) { t.ReportFields(f); }) {
            nlohmann::json o = nlohmann::json::object();
            Fields f(o);
            v.ReportFields(f);
            return o;
        } else {
            return Composite(v);
        }
    }

private:
    template <class T>
    static nlohmann::json Composite(const std::vector<T>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(ToJson(e));
        return a;
    }
    template <class T, std::size_t N>
    static nlohmann::json Composite(const std::array<T, N>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& e : v) a.push_back(ToJson(e));
        return a;
    }
    template <class K, class V, class C>
    static nlohmann::json Composite(const std::map<K, V, C>& m) {
        nlohmann::json o = nlohmann::json::object();
        for (const auto& [k, v] : m) {
            // Text keys stand as they are; others (numbers, enums) as their JSON text.
            if constexpr (std::is_convertible_v<const K&, std::string_view>) {
                o[std::string(std::string_view(k))] = ToJson(v);
            } else {
                o[nlohmann::json(ToJson(k)).dump()] = ToJson(v);
            }
        }
        return o;
    }
    template <class T>
    static nlohmann::json Composite(const Handle<T>& h);

    nlohmann::json& out;
};

/// The name of a handle's target's game object, for the dump.
std::string HandleTargetName(const Object* target);

template <class T>
nlohmann::json Fields::Composite(const Handle<T>& h) {
    const T* t = h.Get();
    if (!t) return nullptr;
    return HandleTargetName(dynamic_cast<const Object*>(t));
}

}  // namespace engine
