#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {
class Template;
}

namespace hamfall {

/// The wooden or metal board that protects a boss's balloons (tag "shield", a physics body).
/// Arrows that break it call DestroyShield.
class Shield : public engine::Component {
public:
    /// The tag of every shield.
    static constexpr const char* kTag = "shield";
    /// The HP that marks a metal shield.
    static constexpr int kMetalHP = 5;

    /// Picks the sounds from `HP`: "SHIELD_METAL" at 5, "SHIELD_WOOD" otherwise.
    void Start() override;
    void ReportFields(engine::Fields& f) const override;

    /// Breaks the shield: its "_DESTROY" sound, its body set loose, its effect at its place
    /// from the effect pool, its object destroyed.
    void DestroyShield();

    /// Hits the shield takes (5 marks metal).
    int HP = 1;
    /// The effect played where it breaks, taken from the particle pool.
    const engine::Template* particle = nullptr;
    /// The sound family, chosen when it starts.
    std::string soundId;
};

}  // namespace hamfall
