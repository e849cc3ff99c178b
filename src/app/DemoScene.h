#pragma once

namespace hamfall {

/// A small scene that shows the runtime at work until the game's own scenes replace it:
/// balloons that rise on routines and wrap, and a marker moved by tweens.
void RegisterDemoScene();

} // namespace hamfall
