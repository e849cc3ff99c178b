#pragma once

namespace hamfall {

/// What a sound is, which decides the volume it plays at.
enum class AudioGroup : int { SFX = 0, MUSIC = 1, AMBIENT = 2 };

}  // namespace hamfall
