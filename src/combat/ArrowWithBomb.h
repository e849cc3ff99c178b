#pragma once

#include "combat/Arrow.h"
#include "engine/Handle.h"

#include <array>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace hamfall {

/// A tap of the player on an arrow in flight: in a frame in which the game is not paused, the
/// first touch has just ended, or (with `mouseCounts`) the primary mouse button went down. The
/// release that fired the arrow never counts, as the arrow has its first frame after it.
bool ArrowTapped(bool mouseCounts);

/// The upgraded fire arrow: a bomb on an arrow. It flies and hits as an arrow, and explodes
/// when the player taps again or, wherever it is (still flying, stuck in a balloon or a
/// platform), when its fuse runs out. The blast pushes everything near away, damages balloons
/// by how close they are, turns near pigs into ham and shocks the others, and sends flies to
/// the dragon; the balloons it bursts are scored with the arrow's shot as one.
class ArrowWithBomb : public Arrow {
public:
    /// Nothing farther than this is touched by the blast.
    static constexpr float kBlastRadius = 400;
    /// One hit point of damage for every this much nearer than the blast's edge (rounded up).
    static constexpr float kDamageStep = 100;
    /// The push on every body in reach, away from the bomb; a pig's is a fifth of it.
    static constexpr float kBlastForce = 500000;
    static constexpr float kPigForceDivisor = 5;
    /// Pigs nearer than this become ham; the others in reach pull a shocked face.
    static constexpr float kHamRadius = 250;

    /// Clears the shot and lights the fuse on the scaled clock (a pause holds it).
    void Start() override;
    /// Explodes when the fuse is out, or on a tap while still flying.
    void Update() override;
    void ReportFields(engine::Fields& f) const override;

    /// The blast (the bomb is destroyed at the end of the frame).
    void ExplodeThatBastards();
    /// The blast's damage to a balloon `dist` away: 4 within 100, 3 within 200, 2 within 300,
    /// 1 beyond.
    static int BlastDamage(float dist);

    /// Fuse in seconds.
    float timer = 3;
    /// Kept with the template; the blast's look is the "BOMB_EXPLOSION" effect.
    const engine::Template* explosionFX = nullptr;
    bool isExploded = false;
    /// What the blast found in the scene, tag by tag.
    std::vector<engine::Handle<engine::GameObject>> foundObjects;
    std::array<std::string, 5> allTags;
    /// Time since the scene was loaded at which the fuse runs out.
    float explosionTime = 0;

private:
    void BlastBalloon(engine::GameObject& g, float dist, int& burst);
};

}  // namespace hamfall
