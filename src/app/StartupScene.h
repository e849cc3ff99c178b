#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace hamfall {

/// Registers the start-up scene "_init": the central objects are made there, then `Init`
/// goes on to the intro or the menu.
void RegisterStartupScene();

/// The game's title: the banner with "Hamfall" on it, at a local position under `parent`.
engine::GameObject* CreateTitleBanner(float x, float y, float z, float scale, engine::Transform* parent);

}  // namespace hamfall
