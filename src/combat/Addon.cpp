/*
 * Carries a pickup from its burst balloon to the place its goods belong, then hands them over.
 * FixedUpdate notices the fast fall and calls Release, which detaches the pickup, asks
 * FindDestination for the end point and starts a tween; the tween's action calls HarvestTheGoods
 * when the flight time is over. The play state is checked at both ends, since it can change during
 * the flight. `released` and `harvested` make each stage run once, and `treasureReturned` carries
 * a life's early effect over to the delivery.
 */
#include "combat/Addon.h"

#include "combat/Addons.h"
#include "combat/GunHandler.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Installed.h"
#include "engine/Log.h"
#include "engine/Rigidbody.h"
#include "engine/Sprite.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/IArrowButtons.h"
#include "game/ITreasureDisplay.h"
#include "game/ParticleFX.h"
#include "game/PlayState.h"
#include "game/Spawn.h"
#include "util/Tween.h"

#include <cmath>
#include <vector>

namespace hamfall {

namespace {

constexpr const char* kArrowButtons = "ArrowButtonContainer";
constexpr const char* kGun = "Gun";

// Without a Spawn the answer is PAUSED, which is no delivery state, so pickups then fall and give
// nothing.
PlayState CurrentPlayState() {
    const Spawn* spawn = Spawn::GetInstance();
    return spawn ? spawn->currentPlayState : PlayState::PAUSED;
}

void Play(const std::string& id) {
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound(id, false);
}

}  // namespace

bool Addon::IsDeliveryState(int playState) {
    const auto state = static_cast<PlayState>(playState);
    return state == PlayState::PLAYING || state == PlayState::BOSS || state == PlayState::FINAL_BOSS;
}

float Addon::FlightTime(const engine::Vector3& from, const engine::Vector3& to, float speed) {
    // Written as a negated test so that a NaN speed also gives 0 instead of reaching the division.
    if (!(speed > 0)) return 0;
    const engine::Vector3 d = to - from;
    // Depth counts too: 300 units across and 125 in depth make 325, which at 1600 takes about 0.2
    // seconds.
    return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) / speed;
}

void Addon::Start() {
    target = engine::GameObject::Find(kArrowButtons);
    Manager = GameManager::GetInstance();
}

// The arrow kind is cast unchecked; HarvestTheGoods tests it before any ammunition is given.
// `addnType` matters just for a magic pickup.
void Addon::SetUpAddon(int amnt, int arrType, int addnType, bool magic) {
    amount = amnt;
    arrowType = static_cast<ArrowTypes>(arrType);
    addonType = addnType;
    isMagic = magic;
}

void Addon::FixedUpdate() {
    if (released) return;
    // The comparison is strict: with the default of 800, a fall of exactly 800 does not release it
    // yet, 801 does. A pickup without a body is not released from here.
    const engine::Rigidbody* body = GetGameObject().GetComponent<engine::Rigidbody>();
    // Falling this fast it hangs on nothing any more: its balloon has burst.
    if (body && body->Velocity().y < -releaseSpeed) Release();
}

void Addon::Release() {
    if (released) return;
    // Set before anything else, so a further call cannot detach it or start a flight again.
    released = true;
    engine::Transform& t = GetTransform();
    engine::Vector3 at = t.Position();
    at.z = releaseDepth;
    t.SetPosition(at);
    engine::Transform* parent = t.Parent();
    if (Addons* carrier = parent ? parent->GetGameObject().GetComponentInParent<Addons>() : nullptr)
        carrier->ReleaseAddon();
    else
        t.SetParent(nullptr);

    // Outside play (a practice, the day's end) the pickup just falls and delivers nothing; a
    // life is not given back either, so that nothing is won that is not shown.
    if (!IsDeliveryState(static_cast<int>(CurrentPlayState()))) return;
    engine::Vector3 destination;
    // This call can already give a treasure back, so it must stay behind the play state check.
    // When it fails, the body has not been touched and keeps falling.
    if (!FindDestination(destination)) return;

    if (engine::Rigidbody* body = GetGameObject().GetComponent<engine::Rigidbody>()) {
        // The flight is a tween: the body must not fall against it.
        body->SetIsKinematic(true);
        // Clears the speed left over from the fall, so that just the tween moves the pickup.
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
    // Read after the depth change above, so the flight starts at the release depth.
    const engine::Vector3 from = t.Position();
    const engine::Vector3 to{destination.x, destination.y, flightDepth};
    const float lifeTime = FlightTime(from, to, flightSpeed);
    Tween* tween = Tween::GetTween(&GetGameObject());
    tween->ChangePosition(from, to, lifeTime, false);
    // The action holds a handle and not a bare pointer, because the pickup may be destroyed before
    // the flight ends; the action then does nothing.
    tween->InvokeAction(
        [self = engine::Handle<Addon>(this)] {
            if (Addon* a = self.Get()) a->HarvestTheGoods();
        },
        lifeTime, false);
}

// More than a lookup: for a life with a treasure stolen it also returns the treasure and changes
// the pickup's look. It is meant to be called once per release, as a second call could return
// another treasure.
bool Addon::FindDestination(engine::Vector3& out) {
    const char* name = isMagic ? kGun : kArrowButtons;
    engine::GameObject* destination = engine::GameObject::Find(name);
    if (!destination) {
        engine::Log::Warning(engine::Format("Addon: no \"{0}\" to fly to; the pickup falls", name));
        return false;
    }
    // Ammunition starts from the row's position and then asks for its button; a magic pickup keeps
    // the gun's position unless a treasure slot replaces it below.
    out = destination->GetTransform().Position();
    if (!isMagic) {
        const int k = static_cast<int>(arrowType);
        if (!engine::Installed<IArrowButtons>::Get().ButtonPosition(*destination, k, out))
            engine::Log::Warning(engine::Format("Addon: no button for arrow kind {0}; the pickup flies to the row", k));
        return true;
    }
    // Start may have run before there was a manager, so it is looked up again when needed.
    if (!Manager) Manager = GameManager::GetInstance();
    GameManager* gm = Manager.Get();
    if (addonType == kLife && gm && gm->GetStolenTreasures() > 0) {
        // The treasure comes back now; the display shows it when the pickup lands in its slot.
        gm->RemoveOnePig(false);
        // Remembered so that HarvestTheGoods refreshes the display even if play has stopped by the
        // time the pickup lands.
        treasureReturned = true;
        // The count is read afresh after the removal, so the slot matches the new state.
        const engine::Sprite* slot =
            engine::Installed<ITreasureDisplay>::Get().GetTargetTreasureSprite(gm->GetStolenTreasures());
        if (slot) {
            // Loops over a copy of the child list, so destroying children cannot upset the
            // iteration. The pickup then takes on the slot's sprite and flies there as the
            // treasure.
            for (engine::Transform* child : std::vector<engine::Transform*>(GetTransform().Children()))
                engine::Destroy(&child->GetGameObject());
            if (engine::Sprite* own = GetGameObject().GetComponent<engine::Sprite>())
                own->SetSprite(slot->Collection(), slot->SpriteId());
            out = slot->GetGameObject().GetTransform().Position();
        }
    }
    return true;
}

void Addon::HarvestTheGoods() {
    if (harvested) return;
    // Set first, so a repeated call cannot pay out twice.
    harvested = true;
    if (!Manager) Manager = GameManager::GetInstance();
    GameManager* gm = Manager.Get();
    if (IsDeliveryState(static_cast<int>(CurrentPlayState()))) {
        if (isMagic) {
            switch (addonType) {
                case kCoins:
                    if (gm) {
                        gm->AddCoins(amount);
                        gm->AddAddonCoins(amount);
                    }
                    Play("PICKUP_COINS");
                    break;
                case kLife:
                    Play("PICKUP_LIFE");
                    engine::Installed<ITreasureDisplay>::Get().UpdateDisplay();
                    // The display has just been refreshed, so the check after the delivery need
                    // not do it again.
                    treasureReturned = false;
                    break;
                case kLaserGuide:
                    // If the handle or its GunHandler is absent, no guide is shown, but the sound
                    // still plays.
                    if (engine::GameObject* handle = engine::GameObject::Find("GunHandle"))
                        if (GunHandler* gun = handle->GetComponent<GunHandler>()) gun->ShowLaserGuide(laserSeconds);
                    Play("PICKUP_LASER");
                    break;
                default:
                    engine::Log::Warning("Addon: a magic pickup of no kind delivered nothing");
                    break;
            }
        } else if (gm && IsAmmunitionKind(static_cast<int>(arrowType))) {
            gm->SetArrowAmount(static_cast<int>(arrowType), amount, false);
            Play("PICKUP_AMMO");
        }
        // Magic pickups share this effect with ammunition.
        if (ParticleFX* fx = ParticleFX::GetInstance())
            fx->PlayParticleEffect("PICKUP_AMMO", GetTransform().Position());
    }
    // A treasure already given back must not stay hidden in the display.
    if (treasureReturned) engine::Installed<ITreasureDisplay>::Get().UpdateDisplay();
    // Reached in every play state, so a pickup that lands after play has stopped disappears
    // without handing over coins, arrows or a guide.
    engine::Destroy(&GetGameObject());
}

void Addon::ReportFields(engine::Fields& f) const {
    f("amount", amount)("arrowType", arrowType)("isMagic", isMagic)("addonType", addonType);
    f("target", target)("Manager", Manager)("released", released);
    f("releaseSpeed", releaseSpeed)("releaseDepth", releaseDepth)("flightDepth", flightDepth);
    f("flightSpeed", flightSpeed)("laserSeconds", laserSeconds);
}

}  // namespace hamfall
