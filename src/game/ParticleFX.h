#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"
#include "game/ParticleEffect.h"

#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace hamfall {

/// Plays the game's particle effects by identifier ("BALLEXPL_SMALL", "GAS_LEAK" …), taking
/// ready-made copies from the particle pool. The effects are content: content/particles.json
/// describes each one's particle systems, and each is registered as the template
/// "Particles/<id>".
class ParticleFX : public engine::Component {
public:
    std::vector<ParticleEffect> particleEffects;
    /// Index into `particleEffects` by id, made on creation.
    std::map<std::string, int> myParticleEffects;

    static engine::Handle<ParticleFX> Instance;
    /// The instance, or nullptr when there is none.
    static ParticleFX* GetInstance() { return Instance.Get(); }

    /// Makes the scene object "ParticleFX" with every effect of the content registered.
    static ParticleFX* Create();
    /// Reads content/particles.json and registers the templates of its effects that are not
    /// registered yet; errors are logged and the effects that can be read are kept.
    static std::vector<ParticleEffect> RegisterEffects();
    /// The resource path of an effect's template.
    static std::string TemplatePath(const std::string& id) { return "Particles/" + id; }

    /// Plays effect `id` at a world position, turned `rot` degrees about x, under `parent` when
    /// given; returns its object, or nullptr for an id not in the list or when no copy is free.
    engine::GameObject* PlayParticleEffect(const std::string& id, engine::Vector3 position, float rot = 0,
                                           engine::Transform* parent = nullptr);
    engine::GameObject* PlayParticleEffect(const std::string& id, float x, float y, float z, float rot = 0,
                                           engine::Transform* parent = nullptr);

    void Awake() override;
    void OnDestroy() override;
    bool IsCentralSingleton() const override { return true; }
    void ReportFields(engine::Fields& f) const override;
};

}  // namespace hamfall
