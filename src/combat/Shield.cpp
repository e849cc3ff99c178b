/*
 * Breaks a shield: Start turns HP into the stem of a sound name, and DestroyShield completes that
 * name, plays it, frees the body, sets a pooled effect in place and destroys the object.
 */
#include "combat/Shield.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ParticlePool.h"
#include "engine/Resources.h"
#include "engine/Rigidbody.h"
#include "game/GameAudioManager.h"

namespace hamfall {

void Shield::Start() { soundId = HP == kMetalHP ? "SHIELD_METAL" : "SHIELD_WOOD"; }

void Shield::DestroyShield() {
    // A shield broken before its first frame has not chosen its sounds yet.
    if (soundId.empty()) Start();
    // At HP 5 this plays "SHIELD_METAL_DESTROY". The stem was fixed in Start, so a later change of
    // HP does not turn metal into wood.
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound(soundId + "_DESTROY", false);
    if (engine::Rigidbody* body = GetGameObject().GetComponent<engine::Rigidbody>()) body->SetIsKinematic(false);
    if (particle) {
        if (engine::GameObject* effect = engine::ParticlePool::Take(particle->Path()))
            effect->GetTransform().SetPosition(GetTransform().Position());
    }
    engine::Destroy(&GetGameObject());
}

void Shield::ReportFields(engine::Fields& f) const {
    f("HP", HP)("particle", particle ? particle->Path() : std::string())("soundId", soundId);
}

}  // namespace hamfall
