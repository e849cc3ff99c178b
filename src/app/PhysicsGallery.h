#pragma once

namespace hamfall {

/// Whether the scene "_gallery" shows the physics playground (`--physics`) instead of a world.
void SetGalleryPhysics(bool shown);
bool GalleryShowsPhysics();

/// The physics playground: crates and balls on strings under rising balloons, a balloon tied to
/// a post, a swinging ball, a stack of crates, and arrows that fly through and pop balloons, so
/// that bodies, strings, triggers and sweeps can be watched at work.
void BuildPhysicsGallery();

}  // namespace hamfall
