#pragma once

namespace hamfall {

/// What every scene of the game stands on: the main camera (full width, bottom at y 0) and the
/// screen anchors "Anchor_MC", "Anchor_TC" and "Anchor_LC".
void CreateCameraAndAnchors();

/// The central objects that live across scene loads (game manager, sound, remote values, panel
/// stack); those that exist already are kept.
void CreateSingletons();

}  // namespace hamfall
