#pragma once

#include "engine/Color.h"
#include "engine/Vector3.h"

#include <string>

namespace engine {
class GameObject;
class Sprite;
class TextLabel;
class Transform;
}  // namespace engine

namespace hamfall {

/// The dark brown of the art's outlines, also the ink of text and of text outlines.
inline constexpr engine::Color kInkColor{0.29f, 0.17f, 0.1f, 1};

/// A new object `name` under `parent` (the scene root when null) at local position `local`.
engine::GameObject* MakeChild(const std::string& name, engine::Vector3 local, engine::Transform* parent);
/// A sprite of `collection` on `o`.
engine::Sprite* AddSprite(engine::GameObject* o, const std::string& collection, const std::string& sprite);
/// A committed text label on `o`; white text gets a dark outline so it reads over any sky.
engine::TextLabel* AddLabel(engine::GameObject* o, const std::string& text, float size,
                            const std::string& font = "display", engine::Color color = engine::Color::White());

}  // namespace hamfall
