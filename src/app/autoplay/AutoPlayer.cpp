#include "app/autoplay/AutoPlayer.h"

#include "ads/MobileAdsSdk.h"
#include "app/autoplay/AutoPlayPolicy.h"
#include "app/autoplay/SkyReader.h"
#include "combat/Balloon.h"
#include "combat/BaseComplex.h"
#include "combat/Fluffy.h"
#include "combat/GunHandler.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Log.h"
#include "engine/Rigidbody.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/ArrowTypes.h"
#include "game/GameManager.h"
#include "game/PlayState.h"
#include "game/Spawn.h"
#include "util/View.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace hamfall {

namespace {

engine::Handle<AutoPlayer> instance;

// An arrow still meets a balloon a little above the visible top (it leaves at top + 64).
constexpr float kReachAboveTop = 20;
// The second tap of an upgraded arrow: made on quiet sand, away from the gun, the dragon and
// every button; it lands two frames after the decision.
constexpr engine::Vector3 kQuietSpot{1000, 520, 0};
constexpr float kTapDelay = 0.05f;
constexpr float kDragonPause = 1.5f;
// The newcomer leaves alone what is in the ground's corner or at the view's very edges.
constexpr float kNewcomerLowest = 60;
constexpr float kNewcomerMargin = 40;

bool ShootingState(PlayState s) {
    return s == PlayState::PLAYING || s == PlayState::BOSS || s == PlayState::FINAL_BOSS ||
           s == PlayState::PRACTICE_GUN || s == PlayState::PRACTICE_FLUFFY;
}

}  // namespace

AutoPlayer* AutoPlayer::Enable() {
    if (AutoPlayer* live = instance.Get()) return live;
    engine::GameObject* o = engine::GameObject::Create("AutoPlayer");
    engine::DontDestroyOnLoad(o);
    instance = o->AddComponent<AutoPlayer>();
    AutoPlayer* player = instance.Get();
    if (const char* text = std::getenv("HAMFALL_AUTOPLAY_SKILL"); text && *text) {
        char* end = nullptr;
        const float value = std::strtof(text, &end);
        if (end && *end == '\0' && value >= 0 && value <= 1)
            player->careless.skill = value;
        else
            engine::Log::Warning(std::string("Autoplay: HAMFALL_AUTOPLAY_SKILL is not a number from 0 to 1: ") + text +
                                 "; it plays well");
    }
    if (const char* text = std::getenv("HAMFALL_AUTOPLAY_PLAYER"); text && *text) {
        if (std::string(text) == "newcomer")
            player->BecomeNewcomer();
        else
            engine::Log::Warning(std::string("Autoplay: HAMFALL_AUTOPLAY_PLAYER is not newcomer: ") + text +
                                 "; it plays by its skill");
    }
    engine::Log::Info(player->playsNewcomer ? std::string("Autoplay: on, a newcomer")
                                            : engine::Format("Autoplay: on, skill {0}", player->careless.skill));
    return player;
}

AutoPlayer* AutoPlayer::GetInstance() { return instance.Get(); }

void AutoPlayer::BecomeNewcomer() {
    playsNewcomer = true;
    // It does not know the best moment for an upgraded arrow's second tap: any lift does it.
    timesSecondTaps = false;
    // It shops simply: a treasure back as soon as one is gone, then the arrows it is short of,
    // nothing saved up for and no coins held back.
    menus.buyBackFrom = 1;
    menus.coinReserve = 0;
    menus.upgradeAfterShots = std::numeric_limits<int>::max();
}

void AutoPlayer::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void AutoPlayer::Update() {
    if (stats.WatchTheEnding()) specials.Clear();
    if (!Spawn::GetInstance()) {
        specials.Clear();
    } else {
        specials.Watch(stats);
        stats.WatchTheDragon();
    }
    gestures.Run();
    if (gestures.Busy()) return;
    const float now = engine::Time::RealtimeSinceStartup();
    if (now < nextThink) return;
    nextThink = now + thinkInterval;
    // A house ad over the screen: wait for its close button, as a player does, and press it.
    if (Orvane::AdManagement::MobileAdsSdk::IsShowingFullScreenAd()) {
        Orvane::AdManagement::MobileAdsSdk::PressClose();
        return;
    }
    if (menus.HandlePanels(nextThink)) return;
    if (menus.HandleMenus()) return;
    PlayTheDay();
}

bool AutoPlayer::PlayTheDay() {
    const GameManager* gm = GameManager::GetInstance();
    if (!gm || gm->GetState() != GameState::PLAYING) return false;
    const Spawn* spawner = Spawn::GetInstance();
    if (!spawner || !ShootingState(spawner->currentPlayState)) return false;
    engine::GameObject* handle = Gestures::FindActive("GunHandle");
    if (!handle) return false;
    if (const PlayState s = spawner->currentPlayState;
        s == PlayState::PLAYING || s == PlayState::BOSS || s == PlayState::FINAL_BOSS)
        stats.WatchTheArrows(*gm, thinkInterval);
    aim.Learn(SkyReader::ArrowsInFlight());
    // An upgraded arrow in flight goes off at the next lift of a finger: that lift is made when
    // the arrow is among balloons, and none is made before (no shot, no kind, no dragon).
    const GunHandler* gunHandler = handle->GetComponent<GunHandler>();
    const bool gunReady = gunHandler && gunHandler->readyToFire && !gunHandler->isMouseDown;
    if (SpecialArrows::Special* special = timesSecondTaps ? specials.Pending() : nullptr) {
        engine::GameObject* arrow = special->arrow.Get();
        const engine::Rigidbody* body = arrow->GetComponent<engine::Rigidbody>();
        const float viewTop = static_cast<float>(View::TopEdge()) + kReachAboveTop;
        if (!AutoPlayPolicy::SecondTapNow(special->kind, arrow->GetTransform().Position(),
                                          body ? body->Velocity() : engine::Vector3{}, SkyReader::Balloons(),
                                          kTapDelay + Gestures::TapLateness(engine::Time::UnscaledDeltaTime()),
                                          thinkInterval, viewTop))
            return false;
        // With the anywhere control any touch pulls the gun: a loaded gun's next shot is the tap.
        if (!gm->GetControl() || !gunReady) {
            gestures.Tap(kQuietSpot,
                         engine::Format("second tap at {0} {1}", static_cast<int>(arrow->GetTransform().Position().x),
                                        static_cast<int>(arrow->GetTransform().Position().y)));
            return true;
        }
    }
    if (WakeTheDragon()) return true;
    // A person waits for the arrow to be loaded, and does not pull an empty gun.
    if (!gunReady && gunHandler) return false;
    if (gm->GetAllAmmoAmount() <= 0) return false;
    const float now = engine::Time::RealtimeSinceStartup();
    if (now < nextShot) return false;

    if (playsNewcomer) return PlayAsNewcomer(*handle, gm->GetControl());

    const bool bossToCome = Spawn::GetInstance() && Spawn::GetInstance()->currentPlayState == PlayState::PLAYING;
    const std::array<int, kArrowKinds> ammo = aim.Usable(gm->GetAmmunition(), bossToCome, careless.skill);
    const engine::Vector3 gun = handle->GetTransform().Position();
    AimChooser::Aim target;
    if (!aim.FindAim(gun, ammo, target, careless)) return false;
    const int kind = AimChooser::ChooseKind(ammo, gm->GetAmmunition(), gm->GetCurrentArrowType(), target, careless);
    // The kind indexes the radios, speeds and counts below: without one there is no shot.
    if (!IsAmmunitionKind(kind)) return false;
    if (kind != gm->GetCurrentArrowType()) {
        static const std::array<const char*, kArrowKinds> kRadios{"RadioNormal", "RadioMulti", "RadioFire",
                                                                  "RadioMetal", "RadioHeavy"};
        if (engine::GameObject* radio = Gestures::FindActive(kRadios[static_cast<std::size_t>(kind)])) {
            gestures.Tap(radio->GetTransform().Position(),
                         std::string("kind ") + kRadios[static_cast<std::size_t>(kind)]);
            return true;
        }
    }

    const engine::Vector3 at = aim.AimPoint(gun, target, kind, careless);
    const bool anywhere = gm->GetControl();
    const engine::Vector3 start = anywhere ? engine::Vector3{gun.x - 200, gun.y + 200, 0} : gun;
    const engine::Vector3 end = anywhere ? at : AutoPlayPolicy::PullPoint(gun, at, false, pullLength);
    static const std::array<const char*, 5> kAimed{"shot", "shot at the boss", "shot at a shield", "shot at a pig",
                                                   "shot at a fly"};
    gestures.Pull(
        start, end,
        engine::Format("{0} {1} at {2} {3}", kAimed[static_cast<std::size_t>(target.what)], target.object->Name(),
                       static_cast<int>(target.position.x), static_cast<int>(target.position.y)));
    nextShot = now + shotInterval;
    // What this arrow will take, so the next one goes elsewhere.
    aim.Claim(target, kind, gun, at);
    stats.CountShot(kind);
    return true;
}

bool AutoPlayer::PlayAsNewcomer(engine::GameObject& handle, bool anywhere) {
    // The sky as it looks: no arrows counted on their way, no speeds but what it watches.
    const SkyReader::Sky sky = SkyReader::Read([](const engine::GameObject*) { return 0; });
    const engine::Vector3 gun = handle.GetTransform().Position();
    std::vector<Newcomer::Seen> seen;
    std::vector<engine::GameObject*> objects;
    for (const SkyReader::SeenBalloon& s : sky.balloons) {
        const engine::Vector3 p = s.position;
        if (s.hp <= 0 || p.y < kNewcomerLowest || p.y > sky.reachTop || p.x < kNewcomerMargin ||
            p.x > AutoPlayPolicy::kViewWidth - kNewcomerMargin || !AutoPlayPolicy::InGunArc(gun, p))
            continue;
        engine::GameObject* object = s.shield ? s.shield : s.object;
        const BaseComplex* formation = s.root->GetComponent<BaseComplex>();
        Newcomer::Seen one;
        one.id = (static_cast<std::uint64_t>(object->Id().generation) << 32) | object->Id().slot;
        one.position = p;
        one.boss = s.balloon->isBoss || s.balloon->isFinalBoss || (formation && formation->isBossComplex);
        one.treasure = sky.carried.count(s.root) > 0;
        one.pickup = s.balloon->isMagic;
        seen.push_back(one);
        objects.push_back(object);
    }
    const int pick = Newcomer::Choose(seen, newcomer.watch.id);
    const float now = engine::Time::RealtimeSinceStartup();
    const float gameNow = engine::Time::ScaledTime();
    if (pick < 0) {
        newcomer.watch = {};
        return false;
    }
    const Newcomer::Seen& target = seen[static_cast<std::size_t>(pick)];
    if (target.id != newcomer.watch.id) {
        // A new target: it takes a moment to react, and watches it move meanwhile.
        newcomer.watch = {target.id, target.position, gameNow, now + newcomer.Reaction(careless)};
        return false;
    }
    if (now < newcomer.watch.readyAt) return false;
    const float watched = gameNow - newcomer.watch.firstSeenAt;
    const engine::Vector3 motion =
        watched > 0 ? (target.position - newcomer.watch.firstSeen) * (1 / watched) : engine::Vector3{};
    const engine::Vector3 at = newcomer.AimPoint(gun, target.position, motion, careless);
    const engine::Vector3 start = anywhere ? engine::Vector3{gun.x - 200, gun.y + 200, 0} : gun;
    const engine::Vector3 end =
        anywhere ? at : AutoPlayPolicy::PullPoint(gun, at, false, newcomer.PullLength(careless));
    gestures.Pull(start, end,
                  engine::Format("newcomer's shot {0} at {1} {2}", objects[static_cast<std::size_t>(pick)]->Name(),
                                 static_cast<int>(target.position.x), static_cast<int>(target.position.y)),
                  newcomer.pullStepPause);
    // It looks again from the next sight on, as if anew: the watch restarts from here.
    newcomer.watch.firstSeen = target.position;
    newcomer.watch.firstSeenAt = gameNow;
    nextShot = now + newcomer.Pause(careless);
    stats.CountShot(GameManager::GetInstance()->GetCurrentArrowType());
    return true;
}

bool AutoPlayer::WakeTheDragon() {
    Fluffy* dragon = Fluffy::GetInstance();
    engine::GameObject* shown = Gestures::FindActive("Cheerleader");
    const float now = engine::Time::RealtimeSinceStartup();
    if (!dragon || !shown || now < nextDragonLook || !dragon->isLoaded || dragon->FireInProgress()) return false;
    bool bossUp = false;
    const int balloons = SkyReader::InSweepBand(bossUp);
    if (!AutoPlayPolicy::SweepWorth(dragon->GetFlies(), balloons, bossUp, aim.treasureInDanger)) return false;
    gestures.Tap(shown->GetTransform().Position(), engine::Format("dragon at {0} balloons", balloons));
    nextDragonLook = now + kDragonPause;
    return true;
}

void AutoPlayer::ReportFields(engine::Fields& f) const {
    f("taps", gestures.taps)("lastAction", gestures.lastAction)("arrowSpeeds", aim.arrowSpeeds)(
        "arrowPowers", aim.arrowPowers)("thinkInterval", thinkInterval)("shotInterval", shotInterval)(
        "spareArrows", aim.spareArrows)("keptForBoss", aim.keptForBoss)("claims", aim.Claims())(
        "skill", careless.skill)("timesSecondTaps", timesSecondTaps)("specialsInFlight", specials.InFlight())(
        "newcomer", playsNewcomer);
    stats.ReportFields(f);
}

}  // namespace hamfall
