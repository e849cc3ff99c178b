#pragma once

#include "engine/Color.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

/// A named set of shader properties: floats and colours under names such as "_Color" and
/// "_Cutoff". A property exists once it has been declared (by the material's shader) or set.
class Material {
public:
    explicit Material(std::string name = "Material") : name(std::move(name)) {}

    const std::string& Name() const { return name; }

    bool HasFloat(std::string_view property) const { return floats.find(property) != floats.end(); }
    bool HasColor(std::string_view property) const { return colors.find(property) != colors.end(); }
    float GetFloat(std::string_view property) const {
        auto it = floats.find(property);
        return it == floats.end() ? 0.0f : it->second;
    }
    Color GetColor(std::string_view property) const {
        auto it = colors.find(property);
        return it == colors.end() ? Color::Clear() : it->second;
    }
    void SetFloat(std::string_view property, float value) { floats[std::string(property)] = value; }
    void SetColor(std::string_view property, const Color& value) { colors[std::string(property)] = value; }

private:
    std::string name;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
};

}  // namespace engine
