#pragma once

namespace hamfall {

/// Registers the scene "_controls": one of each interface control over a world, with labels
/// that show what they report, for looking at and for scripted taps.
void RegisterControlsGallery();

}  // namespace hamfall
