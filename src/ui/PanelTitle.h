#pragma once

#include "engine/Color.h"
#include "engine/Vector3.h"

#include <string>

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

namespace hamfall {

/// The one look of every panel's title, whatever its ribbon: white rounded letters in capitals
/// with the ink outline, all at one size, made smaller only when a title would run past the room
/// its ribbon gives it. Titles keep their texts as written; the capitals are part of the look.
class PanelTitle {
public:
    static constexpr const char* kFont = "display";
    static constexpr float kSize = 78;
    /// The outline, as a share of the letters' size.
    static constexpr float kOutlineShare = 0.08f;
    static engine::Color Fill() { return engine::Color::White(); }
    /// The room for the title on a panel's ribbon (the plate between its tails).
    static constexpr float kRibbonRoom = 640;

    /// The label "Title" under `ribbon` at `local`, in the title look, no wider than `room`.
    static engine::TextLabel* Create(engine::GameObject* ribbon, const std::string& text, engine::Vector3 local,
                                     float room);
    /// Gives `label` the title look for its text, no wider than `room` (again after a new text:
    /// the fit depends on it).
    static void Apply(engine::TextLabel& label, float room);
};

}  // namespace hamfall
