#pragma once

namespace engine {

/// Puts everything the runtime keeps for the whole process back as a new process finds it: the
/// world and its scenes (registrations included), the clocks, input and random source, the
/// template registry, the preference store (closed, unsaved changes dropped), the sound backend,
/// the drawing device, the screen settings, the loaded sprite collections, clip libraries and
/// fonts, the particle pool's settings, the log's file and captures, the chosen data, root and
/// cache folders, and a pending quit. Tests run it around each test so none sees another's state.
void ResetProcessState();

}  // namespace engine
