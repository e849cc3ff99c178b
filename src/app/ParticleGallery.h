#pragma once

namespace hamfall {

/// Registers the scene "_particles": every particle effect of the game in a grid on a plain
/// blue sky, each with its id beneath it, played again every few seconds (for looking at the
/// effects while making them).
void RegisterParticleGallery();

}  // namespace hamfall
