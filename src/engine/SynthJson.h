#pragma once

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// Strict readers for recipe fields: a wrong type or an unknown field is an error that names
/// the field (std::runtime_error), so a designer's typo never goes unheard.
class SynthJson {
public:
    static double Number(const nlohmann::json& object, const char* key, double fallback);
    /// A number that must be there.
    static double Number(const nlohmann::json& object, const char* key);
    /// A whole number, clamped to lo..hi (a count or a seed).
    static long long Count(const nlohmann::json& object, const char* key, long long fallback, long long lo,
                           long long hi);
    static std::string Text(const nlohmann::json& object, const char* key, std::string fallback);
    static bool Flag(const nlohmann::json& object, const char* key, bool fallback);
    /// Throws unless `value` is an object whose fields are all among `allowed`.
    static void CheckObject(const nlohmann::json& value, std::string_view what,
                            std::initializer_list<std::string_view> allowed);
};

}  // namespace engine
