/*
 * Reads typed fields out of JSON objects and throws with the field's name when one does not fit.
 * The readers look at one key each, so a misspelt key would just give the fallback; calling
 * CheckObject first is what catches it.
 */
#include "engine/SynthJson.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

double SynthJson::Number(const nlohmann::json& object, const char* key, double fallback) {
    auto it = object.find(key);
    // Only an absent key gives the fallback; an explicit null is not a number and throws.
    if (it == object.end()) return fallback;
    if (!it->is_number()) throw std::runtime_error(std::string("\"") + key + "\" must be a number");
    const double v = it->get<double>();
    if (!std::isfinite(v)) throw std::runtime_error(std::string("\"") + key + "\" must be finite");
    return v;
}

double SynthJson::Number(const nlohmann::json& object, const char* key) {
    if (!object.contains(key)) throw std::runtime_error(std::string("\"") + key + "\" is missing");
    // The 0.0 is never returned, as the key is known to be there.
    return Number(object, key, 0.0);
}

long long SynthJson::Count(const nlohmann::json& object, const char* key, long long fallback, long long lo,
                           long long hi) {
    const double v = Number(object, key, static_cast<double>(fallback));
    // Clamped while still a double, because casting a value too large for long long is undefined.
    // With limits 1 to 1000, 2.5 becomes 3 and 5000 becomes 1000.
    return static_cast<long long>(std::clamp(std::round(v), static_cast<double>(lo), static_cast<double>(hi)));
}

std::string SynthJson::Text(const nlohmann::json& object, const char* key, std::string fallback) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_string()) throw std::runtime_error(std::string("\"") + key + "\" must be a text");
    return it->get<std::string>();
}

bool SynthJson::Flag(const nlohmann::json& object, const char* key, bool fallback) {
    auto it = object.find(key);
    if (it == object.end()) return fallback;
    if (!it->is_boolean()) throw std::runtime_error(std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

void SynthJson::CheckObject(const nlohmann::json& value, std::string_view what,
                            std::initializer_list<std::string_view> allowed) {
    if (!value.is_object()) throw std::runtime_error(std::string(what) + " must be an object");
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
            throw std::runtime_error("unknown field \"" + it.key() + "\" in " + std::string(what));
    }
}

}  // namespace engine
