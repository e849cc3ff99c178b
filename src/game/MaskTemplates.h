#pragma once

namespace hamfall {

/// The resource paths of the full-screen masks.
inline constexpr const char* kBlackMaskPath = "Masks/BlackMask";
inline constexpr const char* kDimMaskPath = "Masks/Dim";

/// Registers the black wipe mask (black, with a wipe pattern) and the dimming mask behind panels
/// (black, no pattern), both full-screen CutoffMesh quads that start transparent. Registering
/// again changes nothing.
void RegisterMaskTemplates();

}  // namespace hamfall
