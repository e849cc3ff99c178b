/*
 * Runs a pig from its first blink to its death or its escape over the top of the view. Awake finds
 * the components, draws a treasure and hooks the animation callbacks; FixedUpdate then watches the
 * body for falls, while Update and the callbacks alternate between "blink" and "idle". Hits,
 * shocks and falls interrupt that cycle with other faces, and an animation event leads back to
 * "blink". `isAlive` gates nearly all of it: once KillIt clears it, no later event or hit changes
 * the face, and the treasure has been dropped.
 */
#include "combat/Pig.h"
#include "util/View.h"

#include "combat/Balloon.h"
#include "combat/CombatTags.h"
#include "combat/Treasure.h"
#include "engine/AnimatedSprite.h"
#include "engine/AnimationClip.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/MeshCollider.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Rigidbody.h"
#include "engine/Sprite.h"
#include "engine/SpriteCollection.h"
#include "engine/Time.h"
#include "game/GameAudioManager.h"
#include "util/ContentFile.h"

#include <set>
#include <string>
#include <vector>

namespace hamfall {

namespace {

const std::vector<std::string> kFallSounds = {"PIG_FALL1", "PIG_FALL2", "PIG_DIES1", "PIG_DIES2", "PIG_DIES3",
                                              "PIG_DIES4", "PIG_DIES5", "PIG_DIES6", "PIG_DIES7"};
const std::vector<std::string> kFallOverSounds = {"PIG_FALLOVER1", "PIG_FALLOVER2", "PIG_FALLOVER3"};
const std::vector<std::string> kDyingSounds = {"PIG_DIES1", "PIG_DIES2"};
const std::vector<std::string> kIdleSounds = {"PIG_IDLE1", "PIG_IDLE2", "PIG_IDLE3", "PIG_IDLE4",
                                              "PIG_IDLE5", "PIG_IDLE6", "PIG_IDLE7"};
constexpr const char* kBlinkStart = "blinkstart";

// Once per name: every pig of a formation would say it again.
void ReportMissingTreasure(const std::string& collection, const std::string& name) {
    static std::set<std::string> reported;
    static const bool forgettable = (OnForgetContent([] { reported.clear(); }), true);
    (void)forgettable;
    // `insert` reports false in `second` for a name already in the set, which ends the repeat
    // here.
    if (!reported.insert(collection + "/" + name).second) return;
    engine::Log::Warning("Pig: the treasure sprite \"" + name + "\" is not in the collection \"" + collection +
                         "\"; a pig that draws it carries nothing to see");
}

void PlaySounds(const std::vector<std::string>& ids) {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound(ids, false);
}

}  // namespace

// `isBoss` and `TreasureSprite` are read here, so they must be set before Awake runs for a boss to
// go without a treasure and any other pig to get one.
void Pig::Awake() {
    engine::GameObject& self = GetGameObject();
    body = self.GetComponent<engine::Rigidbody>();
    if (engine::MeshCollider* mesh = self.GetComponent<engine::MeshCollider>()) mesh->SetConvex(true);

    if (!isBoss) {
        if (engine::GameObject* treasure = TreasureSprite.Get()) {
            engine::Sprite* sprite = treasure->GetComponent<engine::Sprite>();
            TreasureBase = sprite;
            if (sprite && sprite->Collection()) {
                for (std::size_t i = 0; i < TreasuresNames.size(); ++i) {
                    TrasureIds[i] = sprite->Collection()->GetSpriteIdByName(TreasuresNames[i]);
                    if (TrasureIds[i] < 0) ReportMissingTreasure(sprite->Collection()->Name(), TreasuresNames[i]);
                }
                // A random value of 0.5 gives 50, and 50 % 7 is 1, the second name. The 7 must
                // match the length of `TrasureIds`, or the index can leave the array.
                const int pick = engine::Mathf::RoundToInt(engine::Random::Value() * 100) % 7;
                sprite->SetSpriteId(TrasureIds[static_cast<std::size_t>(pick)]);
            }
        }
    }

    engine::AnimatedSprite* anim = self.GetComponent<engine::AnimatedSprite>();
    pigAnimBase = anim;
    if (anim) {
        // The callbacks hold a handle instead of `this`, so one that fires after the pig is gone
        // finds nothing and returns.
        const engine::Handle<Pig> me = this;
        anim->animationEventTriggered = [me](engine::AnimatedSprite& s, const engine::AnimationClip& c, int frame) {
            if (Pig* pig = me.Get()) pig->PlayIdle(s, c, frame);
        };
        anim->animationCompleted = [me](engine::AnimatedSprite&, const engine::AnimationClip& c) {
            if (Pig* pig = me.Get()) pig->FaceEnded(c);
        };
    }

    isAlive = true;
    isDying = false;
    isFalling = false;
    hitCounter = 0;
    pigBase = self.GetComponent<engine::Sprite>();
    hamSpriteId = -1;
    if (const engine::Sprite* own = pigBase.Get(); own && own->Collection()) {
        hamSpriteId = own->Collection()->GetSpriteIdByName(kHamSprite);
        // The collection drawn for this game names its ham sprite after the pig.
        if (hamSpriteId < 0) hamSpriteId = own->Collection()->GetSpriteIdByName(kHamSpriteFallback);
    }
    escapeHeight = View::TopEdge() + kEscapeMargin;
}

// The engine already applies gravity once, so only the difference is added: with scale 1.5 and
// mass 2 the extra force is gravity times 1, on top of the usual gravity times 2.
void Pig::FixedUpdate() {
    if (engine::Rigidbody* rb = body.Get()) {
        // The world's gravity is shared by all; the pig's extra weight is its own.
        if (gravityScale != 1 && rb->UseGravity() && !rb->IsKinematic())
            rb->AddForce(engine::Physics::Gravity() * ((gravityScale - 1) * rb->Mass()));
        // `isFalling` makes the panic happen once per fall. A pig killed in mid-fall still has it
        // set, so it makes its landing sound without getting a new face.
        if (rb->Velocity().y < PanicAtVelocity) {
            if (isAlive && !isFalling && !isBoss) {
                DetachTreasure(false);
                isFalling = true;
                PlayClip("shocked4");
                PlaySounds(kFallSounds);
            }
        } else if (isFalling) {
            // A dead pig keeps its dying (or ham) face when it comes to rest.
            if (isAlive) PlayClip("blink");
            isFalling = false;
            PlaySounds(kFallOverSounds);
        }
    }
    // Stands outside the body check, so it also removes dead pigs, bosses and pigs without a body.
    if (GetTransform().Position().y > static_cast<float>(escapeHeight)) engine::Destroy(&GetGameObject());
}

// A due blink waits while another face is showing, because only "idle" may be cut short by it.
void Pig::Update() {
    // Between blinks the pig looks about with open eyes; the next blink comes now and then.
    if (!isAlive || isBoss || nextBlink < 0) return;
    engine::AnimatedSprite* anim = pigAnimBase.Get();
    if (!anim || !anim->IsPlaying("idle")) {
        return;
    }
    if (engine::Time::ScaledTime() >= nextBlink) {
        // Cleared so that no blink is due until FaceEnded sets a new time after this one.
        nextBlink = -1;
        PlayClip("blink");
    }
}

// Other clips that end are ignored. A blink ending at time 10 sets the next one between 12 and 15
// with the default interval.
void Pig::FaceEnded(const engine::AnimationClip& clip) {
    if (!isAlive || isBoss || clip.name != "blink") return;
    PlayClip("idle");
    nextBlink = engine::Time::ScaledTime() + engine::Random::Range(blinkIntervalMin, blinkIntervalMax);
}

void Pig::OnDestroy() {
    // Collected first and detached afterwards, so that the child list does not change while it is
    // being walked.
    std::vector<engine::Transform*> effects;
    for (engine::Transform* child : GetTransform().Children())
        if (child->GetGameObject().CompareTag(tags::kParticle)) effects.push_back(child);
    for (engine::Transform* child : effects) child->SetParent(nullptr);
}

void Pig::DetachTreasure() { DetachTreasure(false); }

// Does nothing once the treasure is gone, since the handle is reset at the end; a pig that panics
// and then dies drops it only once.
void Pig::DetachTreasure(bool skull) {
    engine::GameObject* treasure = TreasureSprite.Get();
    if (!treasure) return;
    treasure->GetTransform().SetParent(nullptr);
    auto* rb = treasure->GetComponent<engine::Rigidbody>();
    if (!rb) rb = treasure->AddComponent<engine::Rigidbody>();
    rb->SetMass(1);
    rb->SetUseGravity(true);
    rb->SetIsKinematic(false);
    rb->SetDrag(kDroppedTreasureDrag);
    // Holds the treasure in its x-y plane and lets it spin about z alone.
    rb->SetConstraints(engine::RigidbodyConstraints::FreezePositionZ | engine::RigidbodyConstraints::FreezeRotationX |
                       engine::RigidbodyConstraints::FreezeRotationY);
    rb->SetVelocity(skull ? engine::Vector3{kSkullDropVelocityX, 0, 0}
                          : engine::Vector3{kDropVelocityX, kDropVelocityY, 0});
    rb->SetAngularVelocity({0, 0, kDropSpin});
    if (Treasure* t = treasure->GetComponent<Treasure>()) t->Deactivate();
    TreasureSprite.Reset();
}

void Pig::KillIt() {
    // A dead pig has squealed its last already.
    if (!isAlive) return;
    PlaySounds(kDyingSounds);
    KillIt(false);
}

void Pig::KillIt(bool withAnim) {
    if (!isAlive) return;
    isAlive = false;
    // `withAnim` also picks the throw: a death with the dying clip uses the skull's throw to the
    // left.
    DetachTreasure(withAnim);
    if (withAnim) PlayClip("die");
}

void Pig::TurnIntoHam() {
    if (!isAlive) return;
    if (pigAnimBase) {
        PlayClip("ham");
    } else if (engine::Sprite* own = pigBase.Get(); own && hamSpriteId >= 0) {
        own->SetSpriteId(hamSpriteId);
    }
    // The version without the dying clip, because "die" would replace the ham face just set.
    KillIt();
}

void Pig::ShockThatPiggie() {
    if (!isAlive || isBoss) return;
    PlayClip(engine::Random::Value() < 0.5f ? "shocked5" : "shocked6");
}

void Pig::HitThePig() {
    if (!isAlive) return;
    // Gives "shocked1", "shocked2", "shocked3" and then "shocked3" again; the cap keeps hits from
    // reaching "shocked4", the falling face.
    if (hitCounter <= 2) hitCounter += 1;
    PlayClip("shocked" + std::to_string(hitCounter));
}

// Ignores events after death, so a late one cannot replace the ham or dying face. About half of
// the "blinkstart" events bring a squeal, for bosses too.
void Pig::PlayIdle(engine::AnimatedSprite& /*sprite*/, const engine::AnimationClip& clip, int frameNum) {
    if (!isAlive) return;
    if (frameNum < 0 || frameNum >= static_cast<int>(clip.frames.size())) return;
    if (clip.frames[static_cast<std::size_t>(frameNum)].eventText != kBlinkStart) {
        // Every other event ends the face it is on.
        if (!isBoss) PlayClip("blink");
    } else if (engine::Random::Value() * 10 > 5) {
        PlaySounds(kIdleSounds);
    }
}

void Pig::PlayClip(const std::string& clip) {
    engine::AnimatedSprite* anim = pigAnimBase.Get();
    if (!anim) return;
    anim->Stop();
    anim->Play(clip);
}

void Pig::ReportFields(engine::Fields& f) const {
    f("PanicAtVelocity", PanicAtVelocity)("TreasureSprite", TreasureSprite)("isBoss", isBoss)("isAlive", isAlive)(
        "isDying", isDying)("isFalling", isFalling)("hitCounter", hitCounter)("pigBase", pigBase)(
        "pigAnimBase", pigAnimBase)("hamSpriteId", hamSpriteId)("TreasuresNames", TreasuresNames)(
        "TrasureIds", TrasureIds)("TreasureBase", TreasureBase)("escapeHeight", escapeHeight)("body", body)(
        "gravityScale", gravityScale)("blinkIntervalMin", blinkIntervalMin)("blinkIntervalMax", blinkIntervalMax);
}

}  // namespace hamfall
