#pragma once

namespace hamfall {

/// The scene "_gallery": one world with its decorations running, at a chosen time of day, for
/// looking at the art (`--scene _gallery --world N --dusk F`).
void RegisterGalleryScene();
/// The world (1 to 10), the time of day (0 morning … 1 dusk) and the black wipe's cut-off
/// (below 0: no wipe) the gallery shows.
void SetGalleryView(int world, float dusk, float wipe);

}  // namespace hamfall
