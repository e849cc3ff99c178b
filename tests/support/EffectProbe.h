#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "game/ParticleFX.h"

#include <map>
#include <string>
#include <vector>

namespace hamfall::testing {

/// Counts each time its pooled effect is played (its first frame after being handed out).
class EffectProbe : public engine::Component {
public:
    static std::map<std::string, int>& Plays() {
        static std::map<std::string, int> plays;
        return plays;
    }
    std::string id;
    bool seen = false;
    void Update() override {
        if (seen || !GetGameObject().CompareTag("particle")) return;
        seen = true;
        ++Plays()[id];
    }
    void OnDisable() override { seen = false; }
};

/// A ParticleFX whose effects `ids` are probes registered under `prefix`/<id>; the counts start
/// from zero.
inline ParticleFX* CreateProbedEffects(const std::string& prefix, const std::vector<std::string>& ids) {
    EffectProbe::Plays().clear();
    engine::World::BuildScope scope;
    auto* fx = engine::GameObject::Create("ParticleFX")->AddComponent<ParticleFX>();
    for (const std::string& id : ids) {
        const std::string path = prefix + "/" + id;
        engine::Resources::Register(path, [id] {
            engine::GameObject* o = engine::GameObject::Create(id);
            o->AddComponent<EffectProbe>()->id = id;
            return o;
        });
        fx->particleEffects.push_back({id, engine::Resources::Load(path)});
    }
    return fx;
}

}  // namespace hamfall::testing
