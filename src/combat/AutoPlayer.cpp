#include "combat/AutoPlayer.h"

#include "combat/Arrow.h"
#include "combat/ArrowHeavyUpgraded.h"
#include "combat/ArrowMetalUpgraded.h"
#include "combat/ArrowWithBomb.h"
#include "combat/Balloon.h"
#include "combat/BaseComplex.h"
#include "combat/CombatTags.h"
#include "combat/Fluffy.h"
#include "combat/Fly.h"
#include "combat/GunHandler.h"
#include "combat/Pig.h"
#include "combat/Shield.h"

#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/Fields.h"
#include "engine/FixedJoint.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Ray.h"
#include "engine/RaycastHit.h"
#include "engine/Rigidbody.h"
#include "engine/SceneManager.h"
#include "engine/SphereCollider.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "game/ArrowTypes.h"
#include "game/DayNumbers.h"
#include "game/GameManager.h"
#include "game/PlayState.h"
#include "game/Spawn.h"
#include "progress/ButtonAddFlies.h"
#include "progress/ButtonAddLife.h"
#include "progress/ButtonBuyArrows.h"
#include "progress/ButtonUpgradeArrows.h"
#include "ui/BasicButton.h"
#include "ui/PanelManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace hamfall {

namespace {

engine::Handle<AutoPlayer> instance;

// Its own finger, far from those a person's first touches get.
constexpr int kFinger = 7;
constexpr const char* kShopPanel = "ArrowShopPanel";
constexpr int kMostPackButtons = 20;
// A guard against a shop that takes no taps: a visit buys at most this many packs.
constexpr int kMostPacksPerVisit = 8;
constexpr float kShopPause = 0.4f;
// A panel or question that moved less than this since the last look has come to rest.
constexpr float kStillDistance = 0.5f;
// Stolen treasures from which a treasure is bought back when the coins allow.
constexpr int kBuyBackFrom = 3;
// The shop's upgrade switches, by kind.
constexpr std::array<const char*, kArrowKinds> kUpgradeButtons{"UpgradeNormal", "UpgradeDouble", "UpgradeFire",
                                                               "UpgradeMetal", "UpgradeHeavy"};
constexpr int kFliesWanted = 10;
// The careless player's slips, each weighed by its carelessness (1 - skill): the most degrees
// its aim strays, how much of the lead it forgets, how often it fires through a blocked line,
// shoots whatever it sees first, or keeps the loaded kind whatever the target; impulse buys in
// a shop visit.
constexpr float kMostAimError = 9;
constexpr float kMostLeadForgotten = 0.6f;
constexpr float kHasteThroughLine = 0.8f;
constexpr float kAnyTarget = 0.35f;
constexpr float kKeepsTheKind = 0.6f;
constexpr float kMostImpulseBuys = 3;
// Balloons this close to the target are hit by the same fan.
constexpr float kCrowdRadius = 200;
constexpr float kViewWidth = 2048;
constexpr float kSideMargin = 40;
// Aims below this are in the ground and the gun's own corner.
constexpr float kLowestAim = 60;
// An arrow still meets a balloon a little above the visible top (it leaves at top + 64).
constexpr float kReachAboveTop = 20;
// The gun's arc, as flight directions in degrees, a degree inside each end.
constexpr float kArcLow = 106;
constexpr float kArcHigh = 184;
// From the decision to the release of the pull (three steps of two frames).
constexpr float kGestureSeconds = 0.1f;
// A dropped treasure is thrown up about this far before it falls (and it counts as stolen
// above the visible top + 64 once its second of grace is over).
constexpr float kTreasureThrow = 400;
constexpr int kTreasureEscapeMargin = 64;
// A shot every reload plus the pull.
constexpr float kShotSeconds = 0.6f;
// Climbs slower than this are taken as this, so a hanging balloon still has a deadline.
constexpr float kSlowestClimb = 30;
// A claim outlives the arrow's flight by this, then a miss makes the balloon a target again.
constexpr float kClaimSlack = 0.25f;
// A burn must be done this long before the balloon leaves for it to be left alone.
constexpr float kBurnSlack = -0.3f;
// Urgency offsets in seconds: a boss goes first, a pickup waits for calm unless arrows run
// low, a balloon carrying nothing waits for everything else.
constexpr float kBossHead = 2;
constexpr float kPickupHead = 2.5f;
constexpr int kLowArrows = 10;
constexpr float kEmptyLag = 60;
constexpr float kHopeless = 30;
constexpr float kHopeSlack = 0.5f;
// A formation this tough is cheaper to empty through a fire arrow in its pig.
constexpr int kFireAtPigHP = 3;
// Aim at the pig's body, above the platform it stands on.
constexpr float kPigAimHeight = 14;
// Hit sizes when a body says none: a balloon's circle, a shield's board.
constexpr float kBalloonRadius = 60;
constexpr float kShieldRadius = 55;
// The depth arrows fly at, and how far short of its target a solid body still lets one through.
constexpr float kArrowDepth = 1;
constexpr float kSolidMargin = 30;
// Below this an arrow's speed is not its launch speed.
constexpr float kSlowestArrow = 200;
// The second tap of an upgraded arrow: made on quiet sand, away from the gun, the dragon and
// every button; it lands two frames after the decision. What makes it worth it, by kind: the
// bomb's damage, the balloons the shurikens fan out to, the hit points under the heavy load.
constexpr engine::Vector3 kQuietSpot{1000, 520, 0};
constexpr float kTapDelay = 0.05f;
constexpr std::array<float, kArrowKinds> kTapWorth{1e9f, 1e9f, 4, 3, 2};
constexpr float kShurikenReach = 450;
constexpr float kDropHalfWidth = 90;
// A special arrow is waited for at most this long: then the next shot goes whatever it does.
constexpr float kMostHold = 2.5f;
// The dragon's sweep: a sky this full is worth eleven fireballs; the sweep aims at balloons
// below this height; a treasure with less time to spare than this is in danger.
constexpr int kSweepCrowd = 8;
constexpr float kSweepBandTop = 1200;
constexpr float kDangerSlack = 1.5f;
constexpr float kDragonPause = 1.5f;
// A fly is worth an arrow when nothing presses more than it by this, and with arrows to spare.
constexpr float kFlyLag = 8;

engine::GameObject* FindActive(const std::string& name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    if (!o) o = engine::GameObject::Find(name + "(Clone)");
    return o && o->ActiveInHierarchy() ? o : nullptr;
}

bool TakesClicks(const engine::GameObject* o) {
    const BasicButton* b = o ? o->GetComponent<BasicButton>() : nullptr;
    return b && b->buttonEnabled;
}

std::uint64_t Key(const engine::GameObject* o) {
    return (static_cast<std::uint64_t>(o->Id().generation) << 32) | o->Id().slot;
}

// Arrows fly through these without sticking (balloons and shields are weighed apart).
bool IsPassedThrough(const engine::GameObject& o) {
    for (const char* tag : {tags::kBalloon, tags::kShield, tags::kJoin, tags::kTriggerArea, tags::kFly, tags::kArrow,
                            tags::kParticle, tags::kTreasure})
        if (o.CompareTag(tag)) return true;
    return false;
}

// The formation a pig stands in: the root of the platform its weld holds on to.
const engine::GameObject* FormationOf(const engine::GameObject& pig) {
    for (const engine::FixedJoint* weld : pig.GetComponents<engine::FixedJoint>()) {
        const engine::Rigidbody* body = weld->ConnectedBody();
        if (!body) continue;
        engine::GameObject& root = body->GetGameObject().GetTransform().Root()->GetGameObject();
        if (root.GetComponent<BaseComplex>()) return &root;
    }
    return nullptr;
}

bool ShootingState(PlayState s) {
    return s == PlayState::PLAYING || s == PlayState::BOSS || s == PlayState::FINAL_BOSS ||
           s == PlayState::PRACTICE_GUN || s == PlayState::PRACTICE_FLUFFY;
}

// The button each panel is left by, when the autoplayer wants to go on playing.
const char* ExitButtonOf(const std::string& panelId) {
    if (panelId == "PausePanel") return "ButtonBackToGame";
    if (panelId == "NextDayPanel") return "ButtonNext";
    if (panelId == "GameOverPanel") return "ButtonRestartGameOver";
    if (panelId == "ArrowShopPanel") return "ButtonBack";
    if (panelId == "AchievementsPanel") return "ButtonHideAchievements";
    return "ButtonOK";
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
            player->skill = value;
        else
            engine::Log::Warning(std::string("Autoplay: HAMFALL_AUTOPLAY_SKILL is not a number from 0 to 1: ") + text +
                                 "; it plays well");
    }
    engine::Log::Info(engine::Format("Autoplay: on, skill {0}", player->skill));
    return player;
}

float AutoPlayer::Chance() {
    if (!slipsSeeded) {
        // One draw of the game's source, so that each seed makes its own careless player.
        slips.seed(static_cast<std::mt19937::result_type>(engine::Random::Range(0, 1 << 30)));
        slipsSeeded = true;
    }
    return static_cast<float>(slips() >> 8) / static_cast<float>(1u << 24);
}

bool AutoPlayer::Slips(float w) { return skill < 1 && Chance() < (1 - skill) * w; }

bool AutoPlayer::Settled(const engine::GameObject& o) {
    const engine::Vector3 p = o.GetTransform().Position();
    const auto [it, fresh] = seenAt.try_emplace(o.Name(), p);
    const engine::Vector3 before = it->second;
    it->second = p;
    const float dx = p.x - before.x, dy = p.y - before.y;
    return !fresh && dx * dx + dy * dy < kStillDistance * kStillDistance;
}

AutoPlayer* AutoPlayer::GetInstance() { return instance.Get(); }

void AutoPlayer::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

engine::Vector3 AutoPlayer::PullPoint(engine::Vector3 gun, engine::Vector3 target, bool anywhereMode, float pull) {
    engine::Vector3 u{target.x - gun.x, target.y - gun.y, 0};
    const float length = std::sqrt(u.x * u.x + u.y * u.y);
    if (length < 1e-3f) return gun;
    u = {u.x / length, u.y / length, 0};
    // The arrow leaves against the gun's axis; the gun turns to the pull in mode 0 and away from
    // the finger in mode 1, so the pull goes away from the target in the first and towards it in
    // the second.
    const float sign = anywhereMode ? 1.0f : -1.0f;
    return {gun.x + sign * u.x * pull, gun.y + sign * u.y * pull, 0};
}

engine::Vector3 AutoPlayer::Lead(engine::Vector3 from, engine::Vector3 position, engine::Vector3 velocity,
                                 float speed) {
    if (speed <= 0) return position;
    engine::Vector3 aim = position;
    for (int i = 0; i < 4; ++i) {
        const float dx = aim.x - from.x;
        const float dy = aim.y - from.y;
        const float t = std::sqrt(dx * dx + dy * dy) / speed;
        aim = {position.x + velocity.x * t, position.y + velocity.y * t, position.z};
    }
    return aim;
}

void AutoPlayer::Update() {
    WatchTheEnding();
    WatchSpecialArrows();
    RunGesture();
    if (!gesture.empty()) return;
    const float now = engine::Time::RealtimeSinceStartup();
    if (now < nextThink) return;
    nextThink = now + thinkInterval;
    if (HandlePanels()) return;
    if (HandleMenus()) return;
    PlayTheDay();
}

void AutoPlayer::RunGesture() {
    if (gesture.empty()) return;
    if (waitFrames > 0) {
        --waitFrames;
        return;
    }
    const Step step = gesture.front();
    gesture.pop_front();
    const engine::Vector2 screen = engine::InputScript::WorldToScreen(step.at);
    switch (step.phase) {
        case Step::Phase::DOWN:
            engine::Input::QueueFingerDown(kFinger, screen);
            break;
        case Step::Phase::MOVE:
            engine::Input::QueueFingerMove(kFinger, screen);
            break;
        case Step::Phase::UP:
            engine::Input::QueueFingerUp(kFinger, screen);
            break;
    }
    if (!gesture.empty()) waitFrames = gesture.front().frames;
}

void AutoPlayer::Tap(engine::Vector3 at) {
    gesture.push_back({0, Step::Phase::DOWN, at});
    gesture.push_back({2, Step::Phase::UP, at});
    waitFrames = 0;
    ++taps;
}

bool AutoPlayer::TapObject(const std::string& name) {
    engine::GameObject* o = FindActive(name);
    if (!TakesClicks(o)) return false;
    Tap(o->GetTransform().Position());
    lastAction = "tap " + name;
    return true;
}

bool AutoPlayer::HandlePanels() {
    PanelManager* panels = PanelManager::GetInstance();
    if (!panels) return false;
    const GameManager* gm = GameManager::GetInstance();
    if (gm && gm->GetState() == GameState::TRANSITION) return true;
    if (panels->IsConfirmPanelActive()) {
        // Yes to the upgrade it asked for; no to practice offers and other questions: go on playing.
        // A question rises into view first: a tap on its way lands beside its buttons.
        const engine::GameObject* yes = FindActive("ConfirmYes");
        if (yes && !Settled(*yes)) return true;
        // A note with a single button is only acknowledged.
        if (upgradeAsked || !FindActive("ConfirmNo")) {
            if (TapObject("ConfirmYes")) upgradeAsked = false;
        } else {
            TapObject("ConfirmNo");
        }
        return true;
    }
    if (!panels->HasActivePanels()) {
        packsBought = 0;
        impulsesLeft = -1;
        upgradeAsked = false;
        leftShort = false;
        return false;
    }
    const PanelManager::StackItem* top = panels->GetTopmostWindow();
    if (top && top->panelId == kShopPanel && HandleShop()) return true;
    if (top) {
        // The shop's back button has had two names.
        const char* exit = ExitButtonOf(top->panelId);
        if (!TapObject(exit) && top->panelId == kShopPanel) TapObject("ButtonArrowShopBack");
    }
    return true;
}

int AutoPlayer::ChoosePack(const std::vector<Pack>& packs, const std::array<int, 5>& ammo,
                           const std::array<int, 5>& wants, int spendable) {
    // The kind furthest below what a day wants, among those the player has, and the pack of it
    // that gives the most arrows for the coins.
    int best = -1;
    float bestNeed = 0, bestValue = 0;
    for (std::size_t i = 0; i < packs.size(); ++i) {
        const Pack& p = packs[i];
        if (p.amount <= 0 || p.type < 0 || p.type >= kArrowKinds || p.price > spendable) continue;
        const int have = ammo[static_cast<std::size_t>(p.type)];
        const int want = wants[static_cast<std::size_t>(p.type)];
        if (have < 0 || have >= want) continue;
        const float need = static_cast<float>(want - have) / static_cast<float>(want);
        const float value = static_cast<float>(p.amount) / static_cast<float>(std::max(p.price, 1));
        if (need > bestNeed + 1e-4f || (best >= 0 && std::fabs(need - bestNeed) <= 1e-4f && value > bestValue)) {
            best = static_cast<int>(i);
            bestNeed = need;
            bestValue = value;
        }
    }
    return best;
}

int AutoPlayer::UpgradeGoal(const ShopView& shop, int minShots) {
    int goal = -1;
    for (const Offer& o : shop.offers) {
        if (o.what != Offer::What::UPGRADE || o.type < 0 || o.type >= kArrowKinds) continue;
        const auto k = static_cast<std::size_t>(o.type);
        if (shop.ammo[k] < 0 || shop.upgraded[k] != 0 || shop.fired[k] < minShots) continue;
        if (goal < 0 || shop.fired[k] > shop.fired[static_cast<std::size_t>(goal)]) goal = o.type;
    }
    return goal;
}

int AutoPlayer::ChoosePurchase(const ShopView& shop, const std::array<int, 5>& wants, int reserve, int minShots,
                               int buyBackFrom) {
    const int spendable = shop.coins - reserve;
    const auto find = [&](Offer::What what, int type) {
        for (std::size_t i = 0; i < shop.offers.size(); ++i)
            if (shop.offers[i].what == what && (type < 0 || shop.offers[i].type == type)) return static_cast<int>(i);
        return -1;
    };
    const auto priceOf = [&](int i) { return shop.offers[static_cast<std::size_t>(i)].price; };
    // A treasure first once a few are gone: losing them all ends the whole game, and arrows
    // come back every day.
    if (const int life = find(Offer::What::LIFE, -1);
        life >= 0 && shop.stolen >= buyBackFrom && priceOf(life) <= spendable)
        return life;
    // Then the arrows a day wants, so that the gun never waits.
    std::vector<Pack> packs;
    std::vector<int> at;
    for (std::size_t i = 0; i < shop.offers.size(); ++i) {
        const Offer& o = shop.offers[i];
        if (o.what != Offer::What::PACK) continue;
        packs.push_back({o.type, o.amount, o.price});
        at.push_back(static_cast<int>(i));
    }
    if (const int pack = ChoosePack(packs, shop.ammo, wants, spendable); pack >= 0)
        return at[static_cast<std::size_t>(pack)];
    // Then the upgrade of the kind fired most, saved up for.
    int saving = 0;
    if (const int goal = UpgradeGoal(shop, minShots); goal >= 0) {
        const int upgrade = find(Offer::What::UPGRADE, goal);
        if (priceOf(upgrade) <= spendable) return upgrade;
        saving = priceOf(upgrade);
    }
    // Flies for the dragon with what the saving leaves.
    if (const int flies = find(Offer::What::FLIES, -1);
        flies >= 0 && shop.flies < kFliesWanted && priceOf(flies) + saving <= spendable)
        return flies;
    return -1;
}

int AutoPlayer::EyeCatcher(const ShopView& shop, float pick) {
    std::vector<int> affordable;
    for (std::size_t i = 0; i < shop.offers.size(); ++i)
        if (shop.offers[i].price <= shop.coins) affordable.push_back(static_cast<int>(i));
    if (affordable.empty()) return -1;
    const auto n = static_cast<float>(affordable.size());
    const auto i = static_cast<std::size_t>(std::clamp(pick * n, 0.0f, n - 1));
    return affordable[i];
}

bool AutoPlayer::HandleShop() {
    const GameManager* gm = GameManager::GetInstance();
    if (!gm || packsBought >= kMostPacksPerVisit) return false;
    // What the shop shows, with the button of each offer.
    ShopView view;
    std::vector<engine::GameObject*> buttons;
    const auto offer = [&](engine::GameObject* o, Offer::What what, int type, int amount, int price) {
        view.offers.push_back({what, type, amount, price});
        buttons.push_back(o);
    };
    for (int i = 1; i <= kMostPackButtons; ++i) {
        engine::GameObject* o = FindActive("buy" + std::to_string(i));
        if (!o) break;
        const auto* pack = o->GetComponent<ButtonBuyArrows>();
        if (pack && pack->buttonEnabled) offer(o, Offer::What::PACK, pack->type, pack->amount, pack->price);
    }
    const std::size_t packCount = view.offers.size();
    // The shop slides in: a tap on its way lands on whatever has moved under the finger.
    if (packCount > 0 && !Settled(*buttons.front())) return true;
    for (int k = 0; k < kArrowKinds; ++k) {
        engine::GameObject* o = FindActive(kUpgradeButtons[static_cast<std::size_t>(k)]);
        const auto* upgrade = o ? o->GetComponent<ButtonUpgradeArrows>() : nullptr;
        if (upgrade && upgrade->buttonEnabled && !upgrade->switched && IsAmmunitionKind(upgrade->type) &&
            gm->GetArrowUpgradeStatus()[static_cast<std::size_t>(upgrade->type)] == 0)
            offer(o, Offer::What::UPGRADE, upgrade->type, 0, upgrade->price);
    }
    if (engine::GameObject* o = FindActive("ButtonAddLife"))
        if (const auto* life = o->GetComponent<ButtonAddLife>(); life && life->buttonEnabled)
            offer(o, Offer::What::LIFE, 0, 1, life->price);
    if (engine::GameObject* o = FindActive("ButtonAddFlies"))
        if (const auto* flies = o->GetComponent<ButtonAddFlies>(); flies && flies->buttonEnabled)
            offer(o, Offer::What::FLIES, 0, kFliesWanted, flies->price);
    for (int k = 0; k < kArrowKinds; ++k) {
        const auto i = static_cast<std::size_t>(k);
        view.ammo[i] = gm->GetAmmunition()[i];
        view.upgraded[i] = gm->GetArrowUpgradeStatus()[i];
        view.fired[i] = firedPerKind[i];
    }
    view.coins = gm->GetCoins();
    view.stolen = gm->GetStolenTreasures();
    view.flies = gm->GetFlies();

    int pick = -1;
    if (skill < 1) {
        // A careless player first buys a few things that catch its eye, and keeps little back.
        if (impulsesLeft < 0) impulsesLeft = static_cast<int>((1 - skill) * (1 + kMostImpulseBuys * Chance()));
        if (impulsesLeft > 0) {
            --impulsesLeft;
            pick = EyeCatcher(view, Chance());
        }
    }
    if (pick < 0) {
        const int reserve = static_cast<int>(std::lround(static_cast<float>(coinReserve) * skill));
        pick = ChoosePurchase(view, shopWants, reserve, upgradeAfterShots, kBuyBackFrom);
    }
    if (pick < 0 && !leftShort) {
        // Arrows a day wants that the wallet could not pay for: the player had to make do.
        for (std::size_t i = 0; i < packCount; ++i) {
            const int have = view.ammo[static_cast<std::size_t>(view.offers[i].type)];
            if (have >= 0 && have < shopWants[static_cast<std::size_t>(view.offers[i].type)]) leftShort = true;
        }
        if (leftShort)
            engine::Log::Info(engine::Format("Autoplay: leaves the shop short of arrows with {0} coins", view.coins));
    }
    if (pick < 0) {
        // The first visit's guide holds the way out until its pack is tapped, as a player follows
        // the hand; the tap ends the guide even without the coins for it.
        const engine::GameObject* back = FindActive("ButtonBack");
        const auto* backButton = back ? back->GetComponent<BasicButton>() : nullptr;
        if (packCount == 0 || !backButton || backButton->buttonEnabled) return false;
        pick = 0;
    }
    const Offer& chosen = view.offers[static_cast<std::size_t>(pick)];
    engine::GameObject* button = buttons[static_cast<std::size_t>(pick)];
    Tap(button->GetTransform().Position());
    // An upgrade asks first; the answer is yes.
    if (chosen.what == Offer::What::UPGRADE) upgradeAsked = true;
    // A look at the counts before the next purchase: it lands a moment after the tap.
    nextThink = engine::Time::RealtimeSinceStartup() + kShopPause;
    ++packsBought;
    static const std::array<const char*, 4> kWhat{"pack", "upgrade", "treasure", "flies"};
    lastAction = std::string("buy ") + button->Name();
    engine::Log::Info(engine::Format("Autoplay: buys {0} {1} for {2} of {3} coins",
                                     kWhat[static_cast<std::size_t>(chosen.what)], button->Name(), chosen.price,
                                     view.coins));
    return true;
}

bool AutoPlayer::HandleMenus() {
    const std::string& scene = engine::SceneManager::ActiveSceneName();
    if (scene == "_cartoon") return TapObject("ButtonSkipIntro") || true;
    if (scene == "_winner") return TapObject("ButtonMenuWinner") || true;
    if (scene != "_menu") return false;
    const GameManager* gm = GameManager::GetInstance();
    if (gm && gm->GetState() != GameState::MENU) return true;
    for (const char* name : {"ButtonPlay", "MenuButtonContinue", "MenuButtonNew", "MenuButtonNewStart"})
        if (TapObject(name)) return true;
    return true;
}

bool AutoPlayer::InGunArc(engine::Vector3 gun, engine::Vector3 target) {
    const float dx = target.x - gun.x;
    const float dy = target.y - gun.y;
    if (dx * dx + dy * dy < 1) return false;
    // The gun turns from 285 to 5 degrees and shoots against its axis: from 105 degrees (steep
    // up and left) to 185 (a little below straight left); a little margin inside both.
    float angle = std::atan2(dy, dx) * engine::Mathf::Rad2Deg;
    if (angle < 0) angle += 360;
    return angle >= kArcLow && angle <= kArcHigh;
}

int AutoPlayer::ChooseTarget(const std::vector<Sighting>& sightings, float shotSeconds, int power, int arrowsLeft,
                             int spare) {
    int best = -1;
    float bestUrgency = 1e30f;
    const int perHit = std::max(power, 1);
    for (std::size_t i = 0; i < sightings.size(); ++i) {
        const Sighting& s = sightings[i];
        if (s.hp <= 0) continue;  // already spoken for
        // The time to spare: what is left before the deadline once the shots it takes are fired.
        const int shotsNeeded = (std::max(s.formationHP, s.hp) + perHit - 1) / perHit;
        const float slack = s.deadline - static_cast<float>(shotsNeeded) * shotSeconds;
        float urgency = s.deadline;
        switch (s.kind) {
            case Sighting::Kind::BOSS:
                urgency = slack - kBossHead;
                break;
            case Sighting::Kind::TREASURE:
                // A formation that cannot come down in time is given up while anything else can be saved.
                urgency = slack < -kHopeSlack ? slack + kHopeless : slack;
                break;
            case Sighting::Kind::PICKUP:
                urgency += arrowsLeft < kLowArrows ? -kPickupHead : kPickupHead;
                break;
            case Sighting::Kind::EMPTY:
                if (arrowsLeft <= spare) continue;
                urgency += kEmptyLag;
                break;
            case Sighting::Kind::FLY:
                if (arrowsLeft < kLowArrows) continue;
                urgency += kFlyLag;
                break;
        }
        // Within one formation: the balloon that bursts soonest, then the one leaving first.
        urgency += 0.01f * static_cast<float>(s.hp) - 1e-5f * s.position.y;
        if (urgency < bestUrgency) {
            bestUrgency = urgency;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int AutoPlayer::KindFor(const std::array<int, 5>& ammo, int current, int targetHP, int neighbours, Aimed what) {
    const auto has = [&](int k) { return ammo[static_cast<std::size_t>(k)] > 0; };
    constexpr int kNormal = static_cast<int>(ArrowTypes::normal);
    constexpr int kMulti = static_cast<int>(ArrowTypes::multi);
    constexpr int kFire = static_cast<int>(ArrowTypes::fire);
    constexpr int kMetal = static_cast<int>(ArrowTypes::metal);
    constexpr int kHeavy = static_cast<int>(ArrowTypes::heavy);
    std::vector<int> wishes;
    switch (what) {
        case Aimed::PIG:
            // Fire turns a pig to ham, and its treasure falls.
            wishes = {kFire};
            break;
        case Aimed::FLY:
            // A fly falls to anything: the cheapest arrow.
            break;
        case Aimed::SHIELD:
            // A board takes hits, not burns: the strongest arrow breaks it soonest.
            wishes = {kHeavy, kMetal};
            break;
        case Aimed::BOSS:
            // One fire arrow burns a whole boss balloon down; a strong one is next best.
            if (targetHP >= 3)
                wishes = {kFire, kHeavy, kMetal};
            else if (targetHP >= 2)
                wishes = {kMetal, kHeavy, kFire};
            break;
        case Aimed::BALLOON:
            // Heavy or metal for a tough balloon (fire burns one down when neither is left), a
            // fan or fire for a crowd, plain arrows for the rest.
            if (targetHP >= 3)
                wishes = {kHeavy, kMetal, kFire};
            else if (targetHP >= 2)
                wishes = {kMetal, kHeavy, kFire};
            if (neighbours >= 2) wishes.insert(wishes.end(), {kMulti, kFire});
            break;
    }
    wishes.push_back(kNormal);
    // What runs short gives way to what is there.
    for (int k : wishes)
        if (has(k)) return k;
    if (has(current)) return current;
    for (int k = 0; k < kArrowKinds; ++k)
        if (has(k)) return k;
    return current;
}

const AutoPlayer::Body* AutoPlayer::FirstInTheWay(engine::Vector3 from, engine::Vector3 to, float speed,
                                                  const engine::GameObject* target, const std::vector<Body>& bodies) {
    const float lx = to.x - from.x, ly = to.y - from.y;
    const float length = std::sqrt(lx * lx + ly * ly);
    if (length < 1 || speed <= 0) return nullptr;
    const float ux = lx / length, uy = ly / length;
    const Body* first = nullptr;
    float firstAlong = length;
    for (const Body& b : bodies) {
        if (target && b.object == target) continue;
        // Where it will be when the arrow gets that far.
        float along = (b.position.x - from.x) * ux + (b.position.y - from.y) * uy;
        const float t = kGestureSeconds + std::max(along, 0.0f) / speed;
        const float px = b.position.x + b.velocity.x * t - from.x, py = b.position.y + b.velocity.y * t - from.y;
        along = px * ux + py * uy;
        const float across = std::fabs(px * uy - py * ux);
        if (along <= 0 || along >= firstAlong - b.radius || across > b.radius) continue;
        first = &b;
        firstAlong = along;
    }
    return first;
}

bool AutoPlayer::FindAim(engine::Vector3 gun, const std::array<int, 5>& ammo, Aim& aim) {
    const float now = engine::Time::ScaledTime();
    for (auto it = claims.begin(); it != claims.end();) it = it->second.until < now ? claims.erase(it) : std::next(it);
    const auto claimed = [&](const engine::GameObject* o) {
        auto it = claims.find(Key(o));
        return it == claims.end() ? 0 : it->second.damage;
    };
    const float reachTop = static_cast<float>(Balloon::VisibleTop()) + kReachAboveTop;
    const float saveLine = static_cast<float>(Balloon::VisibleTop() + kTreasureEscapeMargin) - kTreasureThrow;
    int arrowsLeft = 0;
    for (int a : ammo) arrowsLeft += std::max(a, 0);

    // The pigs that still hold a treasure, by formation, with the ones already under fire.
    struct Carried {
        std::vector<engine::GameObject*> pigs;
        int underFire = 0;
    };
    std::map<const engine::GameObject*, Carried> carried;
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tags::kPig)) {
        const Pig* pig = o->GetComponent<Pig>();
        if (!o->ActiveInHierarchy() || !pig || !pig->isAlive || pig->isFalling || !pig->TreasureSprite) continue;
        if (const engine::GameObject* root = FormationOf(*o)) {
            Carried& c = carried[root];
            c.pigs.push_back(o);
            if (claimed(o) > 0) ++c.underFire;
        }
    }

    // The boards in front of boss balloons, by balloon: a shielded balloon is reached through
    // its board.
    std::map<const engine::GameObject*, engine::GameObject*> shieldOf;
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(Shield::kTag)) {
        const Shield* shield = o->GetComponent<Shield>();
        if (!o->ActiveInHierarchy() || !shield || shield->HP <= 0) continue;
        const engine::Transform* parent = o->GetTransform().Parent();
        if (parent && parent->GetGameObject().GetComponent<Balloon>()) shieldOf[&parent->GetGameObject()] = o;
    }

    // What an arrow sticks in on its way without bursting anything: hulls, platforms, pigs.
    std::vector<const engine::Collider*> solids;
    const auto addSolids = [&](const engine::GameObject& o) {
        for (const engine::Collider* c : o.GetComponentsInChildren<engine::Collider>()) {
            const engine::GameObject& owner = c->GetGameObject();
            if (!IsPassedThrough(owner)) solids.push_back(c);
        }
    };
    for (const char* tag : {tags::kComplexRoot, tags::kPig, tags::kBossPig})
        for (const engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tag)) addSolids(*o);
    const auto blockedBySolid = [&](engine::Vector3 to, const engine::GameObject* target) {
        const float dx = to.x - gun.x, dy = to.y - gun.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length < 1) return false;
        const engine::Ray ray{{gun.x, gun.y, kArrowDepth}, {dx / length, dy / length, 0}};
        engine::RaycastHit hit;
        for (const engine::Collider* c : solids)
            if (&c->GetGameObject() != target && c->Raycast(ray, length - kSolidMargin, hit)) return true;
        return false;
    };

    // Every balloon once: what is left of it once the arrows on their way and its burn are done.
    struct Seen {
        engine::GameObject* object;
        const engine::GameObject* root;
        Balloon* balloon;
        engine::Vector3 position, velocity;
        int hp;
        engine::GameObject* shield;
    };
    std::vector<Seen> seen;
    std::vector<Body> bodies;
    std::map<const engine::GameObject*, int> formationHP;
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tags::kBalloon)) {
        Balloon* b = o->GetComponent<Balloon>();
        if (!o->ActiveInHierarchy() || !b || b->HP <= 0) continue;
        const engine::Vector3 p = o->GetTransform().Position();
        const engine::Rigidbody* body = o->GetComponent<engine::Rigidbody>();
        const engine::Vector3 v = body ? body->Velocity() : engine::Vector3{};
        int hp = b->HP - claimed(o);
        if (b->autoDamage > 0) {
            // A burn that finishes before the balloon leaves needs no arrow.
            const float burnsOutIn =
                std::ceil(static_cast<float>(b->HP) / static_cast<float>(b->autoDamage)) * b->burnTick;
            if (burnsOutIn < (reachTop - p.y) / std::max(v.y, kSlowestClimb) + kBurnSlack) hp = 0;
        }
        const int own = hp;
        const engine::GameObject* root = &o->GetTransform().Root()->GetGameObject();
        formationHP[root] += std::max(hp, 0);
        engine::GameObject* shield = nullptr;
        if (auto it = shieldOf.find(o); it != shieldOf.end() && hp > 0) {
            shield = it->second;
            hp = shield->GetComponent<Shield>()->HP - claimed(shield);
            if (hp > 0) {
                formationHP[root] += hp;
            } else {
                // The board is spoken for; the balloon behind waits for it to go.
                hp = 0;
            }
        }
        seen.push_back({o, root, b, shield ? shield->GetTransform().Position() : p, v, hp, shield});
        const auto* shape = o->GetComponent<engine::SphereCollider>();
        bodies.push_back(
            {o, p, v, shape ? shape->Radius() : kBalloonRadius, own, b->isBoss ? Aimed::BOSS : Aimed::BALLOON});
        if (shield) bodies.push_back({shield, shield->GetTransform().Position(), v, kShieldRadius, hp, Aimed::SHIELD});
    }

    std::vector<Sighting> sightings;
    std::vector<std::size_t> origin;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const Seen& s = seen[i];
        if (s.hp <= 0) continue;
        const int kind = KindFor(ammo, -1, s.hp, 0, s.shield ? Aimed::SHIELD : Aimed::BALLOON);
        const float speed = kind >= 0 ? arrowSpeeds[static_cast<std::size_t>(kind)] : arrowSpeeds[0];
        const engine::Vector3 from = s.position + s.velocity * kGestureSeconds;
        const engine::Vector3 at = Lead(gun, from, s.velocity, speed);
        if (at.y < kLowestAim || at.y > reachTop || at.x < kSideMargin || at.x > kViewWidth - kSideMargin ||
            !InGunArc(gun, at))
            continue;
        // Behind something already spoken for, the arrow would only find that: wait for it to go
        // (a careless player does not wait for a clear line).
        const engine::GameObject* self = s.shield ? s.shield : s.object;
        if (!Slips(kHasteThroughLine)) {
            if (const Body* first = FirstInTheWay(gun, at, speed, self, bodies); first && first->hp <= 0) continue;
            if (blockedBySolid(at, self)) continue;
        }
        Sighting sighting;
        sighting.position = s.position;
        sighting.hp = s.hp;
        sighting.formationHP = formationHP[s.root];
        const float climb = std::max(s.velocity.y, kSlowestClimb);
        sighting.deadline = (reachTop - s.position.y) / climb;
        const BaseComplex* formation = s.root->GetComponent<BaseComplex>();
        const auto c = carried.find(s.root);
        if (c != carried.end()) {
            // A pig that falls throws its treasure up: from above the save line it flies out of
            // the view all the same, so the formation must come down before its last pig gets there.
            float lowest = 1e9f;
            for (const engine::GameObject* pig : c->second.pigs)
                lowest = std::min(lowest, pig->GetTransform().Position().y);
            sighting.deadline = std::min(sighting.deadline, (saveLine - lowest) / climb);
        }
        if (s.balloon->isBoss || s.balloon->isFinalBoss || (formation && formation->isBossComplex))
            sighting.kind = Sighting::Kind::BOSS;
        else if (s.balloon->isMagic)
            sighting.kind = Sighting::Kind::PICKUP;
        else if (c != carried.end() && c->second.underFire < static_cast<int>(c->second.pigs.size()) &&
                 sighting.deadline > 0)
            sighting.kind = Sighting::Kind::TREASURE;
        else
            sighting.kind = Sighting::Kind::EMPTY;
        sightings.push_back(sighting);
        origin.push_back(i);
    }

    // Flies for the dragon while it is there to eat them: small and quick, so led with care.
    struct SeenFly {
        engine::GameObject* object;
        engine::Vector3 position, velocity;
    };
    std::vector<SeenFly> flies;
    if (FindActive("Cheerleader"))
        for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tags::kFly)) {
            const Fly* fly = o->GetComponent<Fly>();
            if (!o->ActiveInHierarchy() || !fly || !fly->StillAlive() || claimed(o) > 0) continue;
            const engine::Vector3 p = o->GetTransform().Position();
            // It drifts sideways, and the drift adds to its climb.
            const engine::Vector3 v{fly->currentXSpeed, fly->baseVerticalSpeed + fly->currentXSpeed, 0};
            const float speed = arrowSpeeds[static_cast<std::size_t>(ArrowTypes::normal)];
            const engine::Vector3 at = Lead(gun, p + v * kGestureSeconds, v, speed);
            if (at.y < kLowestAim || at.y > reachTop || at.x < kSideMargin || at.x > kViewWidth - kSideMargin ||
                !InGunArc(gun, at) || blockedBySolid(at, o))
                continue;
            if (const Body* first = FirstInTheWay(gun, at, speed, o, bodies); first) continue;
            Sighting sighting;
            sighting.kind = Sighting::Kind::FLY;
            sighting.position = p;
            sighting.deadline = (reachTop - p.y) / std::max(v.y, kSlowestClimb);
            sightings.push_back(sighting);
            origin.push_back(seen.size() + flies.size());
            flies.push_back({o, p, v});
        }

    // A treasure about to get away is what the dragon's sweep is for.
    treasureInDanger = false;
    for (const Sighting& s : sightings)
        if (s.kind == Sighting::Kind::TREASURE &&
            s.deadline - static_cast<float>(std::max(s.formationHP, s.hp)) * kShotSeconds < kDangerSlack)
            treasureInDanger = true;

    int power = 1;
    for (int k : {static_cast<int>(ArrowTypes::metal), static_cast<int>(ArrowTypes::heavy)})
        if (ammo[static_cast<std::size_t>(k)] > 0) power = std::max(power, arrowPowers[static_cast<std::size_t>(k)]);
    // Nothing is kept back in the final battle: there is no day after it. And every formation of
    // its waves keeps the machine away until it is gone, so each is as pressing as a treasure.
    const Spawn* spawn = Spawn::GetInstance();
    const bool finalBattle = spawn && spawn->currentPlayState == PlayState::FINAL_BOSS;
    if (finalBattle)
        for (Sighting& s : sightings)
            if (s.kind == Sighting::Kind::EMPTY) s.kind = Sighting::Kind::TREASURE;
    const int spare = finalBattle ? 0 : static_cast<int>(std::lround(static_cast<float>(spareArrows) * skill));
    int pick = ChooseTarget(sightings, kShotSeconds, power, arrowsLeft, spare);
    // A careless player shoots at whatever it sees first.
    if (!sightings.empty() && Slips(kAnyTarget))
        pick = static_cast<int>(
            std::min(Chance() * static_cast<float>(sightings.size()), static_cast<float>(sightings.size() - 1)));
    if (pick < 0) return false;
    if (const std::size_t o = origin[static_cast<std::size_t>(pick)]; o >= seen.size()) {
        const SeenFly& fly = flies[o - seen.size()];
        aim = {fly.object, fly.position, fly.velocity, 1, 0, Aimed::FLY};
        return true;
    }
    const Seen& target = seen[origin[static_cast<std::size_t>(pick)]];
    const bool boss = sightings[static_cast<std::size_t>(pick)].kind == Sighting::Kind::BOSS;
    aim = {target.shield ? target.shield : target.object,
           target.position,
           target.velocity,
           target.hp,
           0,
           target.shield ? Aimed::SHIELD
           : boss        ? Aimed::BOSS
                         : Aimed::BALLOON};
    for (const Seen& s : seen) {
        if (s.object == target.object || s.hp <= 0) continue;
        const float dx = s.position.x - target.position.x, dy = s.position.y - target.position.y;
        if (dx * dx + dy * dy < kCrowdRadius * kCrowdRadius) ++aim.neighbours;
    }

    // A tough formation that lifts a treasure: a fire arrow in its pig turns it to ham and the
    // treasure falls, for one arrow instead of many.
    const Sighting& chosen = sightings[static_cast<std::size_t>(pick)];
    const int fire = static_cast<int>(ArrowTypes::fire);
    if (chosen.kind == Sighting::Kind::TREASURE && chosen.formationHP >= kFireAtPigHP &&
        ammo[static_cast<std::size_t>(fire)] > 0) {
        for (engine::GameObject* pig : carried[target.root].pigs) {
            if (claimed(pig) > 0) continue;
            const engine::Vector3 p = pig->GetTransform().Position() + engine::Vector3{0, kPigAimHeight, 0};
            const engine::Rigidbody* body = pig->GetComponent<engine::Rigidbody>();
            const engine::Vector3 v = body ? body->Velocity() : engine::Vector3{};
            const engine::Vector3 at =
                Lead(gun, p + v * kGestureSeconds, v, arrowSpeeds[static_cast<std::size_t>(fire)]);
            if (at.y > reachTop || at.y < kLowestAim || !InGunArc(gun, at) || blockedBySolid(at, pig)) continue;
            aim = {pig, p, v, 1, 0, Aimed::PIG};
            break;
        }
    }

    // What the arrow meets first on its way is what it hits: aim at that and choose for it.
    const int kind = KindFor(ammo, -1, aim.hp, aim.neighbours, aim.what);
    const float speed = arrowSpeeds[static_cast<std::size_t>(std::max(kind, 0))];
    const engine::Vector3 at = Lead(gun, aim.position + aim.velocity * kGestureSeconds, aim.velocity, speed);
    if (const Body* first = FirstInTheWay(gun, at, speed, aim.object, bodies); first && first->hp > 0) {
        aim.object = first->object;
        aim.position = first->position;
        aim.velocity = first->velocity;
        aim.hp = first->hp;
        aim.what = first->what;
    }
    return true;
}

void AutoPlayer::WatchTheEnding() {
    const Spawn* spawn = Spawn::GetInstance();
    const GameManager* gm = GameManager::GetInstance();
    // The final battle won leads straight to the winner scene.
    const bool winner = engine::SceneManager::ActiveSceneName() == "_winner";
    if ((!spawn && !winner) || !gm) return;
    const PlayState s = winner ? PlayState::NEXTDAY : spawn->currentPlayState;
    const bool ended = s == PlayState::NEXTDAY || s == PlayState::GAMEOVER || s == PlayState::INGAMEPANEL;
    if (!ended) {
        if (s == PlayState::PLAYING && endingLogged != -1) {
            // A day begins (or begins again): its own count of dry spells.
            endingLogged = -1;
            drySeconds = 0;
            ranOut = {};
            fliesEaten = sweeps = burstsNear = burstsFar = 0;
            lastMeter = -1;
            specials.clear();
        }
        return;
    }
    if (endingLogged == gm->GetDayCount()) return;
    endingLogged = gm->GetDayCount();
    const bool lost = s == PlayState::GAMEOVER || (s == PlayState::INGAMEPANEL && spawn && spawn->isGameOver);
    const auto& a = gm->GetAmmunition();
    static const std::array<const char*, kArrowKinds> kKinds{"normal", "multi", "fire", "metal", "heavy"};
    std::string out;
    for (int k = 0; k < kArrowKinds; ++k)
        if (ranOut[static_cast<std::size_t>(k)])
            out += (out.empty() ? "" : "+") + std::string(kKinds[static_cast<std::size_t>(k)]);
    engine::Log::Info(
        engine::Format("Autoplay: day {0} {1}: score {2}, arrows {3} {4} {5} {6} {7}, treasures stolen {8}, coins {9}, "
                       "dry {10} s, ran out {11}, flies eaten {12}, sweeps {13}, bursts near {14} far {15}",
                       gm->GetDayCount() + 1, lost ? "lost" : "won", gm->GetDailyScore(), a[0], a[1], a[2], a[3], a[4],
                       gm->GetDailyLostTreasures(), gm->GetCoins(), static_cast<int>(std::lround(drySeconds)),
                       out.empty() ? "none" : out, fliesEaten, sweeps, burstsNear, burstsFar));
}

bool AutoPlayer::PlayTheDay() {
    const GameManager* gm = GameManager::GetInstance();
    if (!gm || gm->GetState() != GameState::PLAYING) return false;
    const Spawn* spawner = Spawn::GetInstance();
    if (!spawner || !ShootingState(spawner->currentPlayState)) return false;
    engine::GameObject* handle = FindActive("GunHandle");
    if (!handle) return false;
    // Kinds that run out while the day is on, and how long the gun waits with nothing at all.
    if (const PlayState s = spawner->currentPlayState;
        s == PlayState::PLAYING || s == PlayState::BOSS || s == PlayState::FINAL_BOSS) {
        for (int k = 0; k < kArrowKinds; ++k)
            if (gm->GetAmmunition()[static_cast<std::size_t>(k)] == 0) ranOut[static_cast<std::size_t>(k)] = true;
        if (gm->GetAllAmmoAmount() <= 0) drySeconds += thinkInterval;
    }
    // Arrows in flight tell their kind's real launch speed and power.
    for (engine::GameObject* a : engine::GameObject::FindGameObjectsWithTag(tags::kArrow))
        if (const Arrow* arrow = a->GetComponent<Arrow>()) {
            const int k = static_cast<int>(arrow->type);
            if (k < 0 || k >= kArrowKinds || !arrow->isActive) continue;
            if (arrow->ArrowSpeed > kSlowestArrow) arrowSpeeds[static_cast<std::size_t>(k)] = arrow->ArrowSpeed;
            arrowPowers[static_cast<std::size_t>(k)] = std::max(arrowPowers[static_cast<std::size_t>(k)], arrow->HP);
        }
    // An upgraded arrow in flight goes off at the next lift of a finger: that lift is made when
    // the arrow is among balloons, and none is made before (no shot, no kind, no dragon).
    const GunHandler* gunHandler = handle->GetComponent<GunHandler>();
    const bool gunReady = gunHandler && gunHandler->readyToFire && !gunHandler->isMouseDown;
    if (Special* special = timesSecondTaps ? Pending() : nullptr) {
        engine::GameObject* arrow = special->arrow.Get();
        const engine::Rigidbody* body = arrow->GetComponent<engine::Rigidbody>();
        const float viewTop = static_cast<float>(Balloon::VisibleTop()) + kReachAboveTop;
        if (!SecondTapNow(special->kind, arrow->GetTransform().Position(), body ? body->Velocity() : engine::Vector3{},
                          SecondTapTargets(), kTapDelay, thinkInterval, viewTop))
            return false;
        // With the anywhere control any touch pulls the gun: a loaded gun's next shot is the tap.
        if (!gm->GetControl() || !gunReady) {
            Tap(kQuietSpot);
            lastAction = engine::Format("second tap at {0} {1}", static_cast<int>(arrow->GetTransform().Position().x),
                                        static_cast<int>(arrow->GetTransform().Position().y));
            return true;
        }
    }
    if (WakeTheDragon()) return true;
    // A person waits for the arrow to be loaded, and does not pull an empty gun.
    if (!gunReady && gunHandler) return false;
    if (gm->GetAllAmmoAmount() <= 0) return false;
    const float now = engine::Time::RealtimeSinceStartup();
    if (now < nextShot) return false;

    // While the day's boss is still to come, some strong arrows are kept for it: fire burns its
    // balloons down, heavy and metal break its shields. What is left is there to use.
    std::array<int, kArrowKinds> ammo{};
    const bool bossToCome = Spawn::GetInstance() && Spawn::GetInstance()->currentPlayState == PlayState::PLAYING;
    int usable = 0;
    for (int k = 0; k < kArrowKinds; ++k) {
        const auto i = static_cast<std::size_t>(k);
        // A careless player keeps nothing back.
        const int kept = static_cast<int>(std::lround(static_cast<float>(keptForBoss[i]) * skill));
        ammo[i] = gm->GetAmmunition()[i] - (bossToCome && gm->GetAmmunition()[i] > 0 ? kept : 0);
        if (gm->GetAmmunition()[i] >= 0) ammo[i] = std::max(ammo[i], 0);
        usable += std::max(ammo[i], 0);
    }
    if (usable == 0)
        for (int k = 0; k < kArrowKinds; ++k)
            ammo[static_cast<std::size_t>(k)] = gm->GetAmmunition()[static_cast<std::size_t>(k)];
    const engine::Vector3 gun = handle->GetTransform().Position();
    Aim aim;
    if (!FindAim(gun, ammo, aim)) return false;
    const int fire = static_cast<int>(ArrowTypes::fire);
    int kind = KindFor(ammo, gm->GetCurrentArrowType(), aim.hp, aim.neighbours, aim.what);
    // A careless player fires what is loaded, whatever the target.
    if (kind != gm->GetCurrentArrowType() && IsAmmunitionKind(gm->GetCurrentArrowType()) &&
        gm->GetAmmunition()[static_cast<std::size_t>(gm->GetCurrentArrowType())] > 0 && Slips(kKeepsTheKind))
        kind = gm->GetCurrentArrowType();
    if (kind != gm->GetCurrentArrowType()) {
        static const std::array<const char*, kArrowKinds> kRadios{"RadioNormal", "RadioMulti", "RadioFire",
                                                                  "RadioMetal", "RadioHeavy"};
        if (engine::GameObject* radio = FindActive(kRadios[static_cast<std::size_t>(kind)])) {
            Tap(radio->GetTransform().Position());
            lastAction = std::string("kind ") + kRadios[static_cast<std::size_t>(kind)];
            return true;
        }
    }

    const float speed = arrowSpeeds[static_cast<std::size_t>(kind)];
    const engine::Vector3 from = aim.position + aim.velocity * kGestureSeconds;
    engine::Vector3 at = Lead(gun, from, aim.velocity, speed);
    if (skill < 1) {
        // A hurried aim: part of the lead forgotten and the line a few degrees off.
        const float careless = 1 - skill;
        at = Lead(gun, from, aim.velocity * (1 - careless * kMostLeadForgotten * Chance()), speed);
        const float error = careless * kMostAimError * (Chance() - Chance()) * engine::Mathf::Deg2Rad;
        const float dx = at.x - gun.x, dy = at.y - gun.y;
        at = {gun.x + dx * std::cos(error) - dy * std::sin(error), gun.y + dx * std::sin(error) + dy * std::cos(error),
              at.z};
    }
    const bool anywhere = gm->GetControl();
    const engine::Vector3 start = anywhere ? engine::Vector3{gun.x - 200, gun.y + 200, 0} : gun;
    const engine::Vector3 end = anywhere ? at : PullPoint(gun, at, false, pullLength);
    const engine::Vector3 middle{(start.x + end.x) / 2, (start.y + end.y) / 2, 0};
    gesture.push_back({0, Step::Phase::DOWN, start});
    gesture.push_back({2, Step::Phase::MOVE, middle});
    gesture.push_back({2, Step::Phase::MOVE, end});
    gesture.push_back({2, Step::Phase::UP, end});
    waitFrames = 0;
    nextShot = now + shotInterval;

    // What this arrow will take, so the next one goes elsewhere; a fire arrow that cannot burst
    // its balloon burns it down, and one in a pig ends that pig.
    const float dx = at.x - gun.x, dy = at.y - gun.y;
    const float flight = std::sqrt(dx * dx + dy * dy) / std::max(speed, 1.0f);
    const bool burns = kind == fire && aim.what != Aimed::SHIELD;
    const int damage = burns ? aim.hp : arrowPowers[static_cast<std::size_t>(kind)];
    Claim& claim = claims[Key(aim.object)];
    claim.damage += damage;
    claim.until = engine::Time::ScaledTime() + kGestureSeconds + flight + kClaimSlack;
    ++shots;
    ++firedPerKind[static_cast<std::size_t>(kind)];
    static const std::array<const char*, 5> kAimed{"shot", "shot at the boss", "shot at a shield", "shot at a pig",
                                                   "shot at a fly"};
    lastAction = engine::Format("{0} {1} at {2} {3}", kAimed[static_cast<std::size_t>(aim.what)], aim.object->Name(),
                                static_cast<int>(aim.position.x), static_cast<int>(aim.position.y));
    return true;
}

float AutoPlayer::SecondTapWorth(int kind, engine::Vector3 at, const std::vector<Body>& balloons) {
    float worth = 0;
    for (const Body& b : balloons) {
        if (b.hp <= 0) continue;
        const float dx = b.position.x - at.x, dy = b.position.y - at.y;
        const float dist = std::sqrt(dx * dx + dy * dy);
        switch (kind) {
            case static_cast<int>(ArrowTypes::fire):
                if (dist < ArrowWithBomb::kBlastRadius)
                    worth += static_cast<float>(std::min(ArrowWithBomb::BlastDamage(dist), b.hp));
                break;
            case static_cast<int>(ArrowTypes::metal):
                if (dist < kShurikenReach) worth += 1;
                break;
            case static_cast<int>(ArrowTypes::heavy):
                if (dy < 0 && std::fabs(dx) < kDropHalfWidth + b.radius) worth += static_cast<float>(b.hp);
                break;
            default:
                break;
        }
    }
    return worth;
}

bool AutoPlayer::SecondTapNow(int kind, engine::Vector3 at, engine::Vector3 velocity, const std::vector<Body>& balloons,
                              float tapDelay, float nextLook, float viewTop) {
    if (kind < 0 || kind >= kArrowKinds) return false;
    const auto worthIn = [&](float t) {
        std::vector<Body> later = balloons;
        for (Body& b : later) b.position = b.position + b.velocity * t;
        return SecondTapWorth(kind, at + velocity * t, later);
    };
    const float now = worthIn(tapDelay);
    const float next = worthIn(tapDelay + nextLook);
    // At the best of the moments it can still catch.
    if (now >= kTapWorth[static_cast<std::size_t>(kind)] && now >= next) return true;
    // Anything at all rather than nothing once the arrow is about to leave.
    const engine::Vector3 then = at + velocity * (tapDelay + nextLook);
    const bool leaving = then.x < 0 || then.x > kViewWidth || then.y > viewTop || then.y < 0;
    return leaving && now > 0;
}

bool AutoPlayer::SweepWorth(int flies, int balloons, bool bossUp, bool treasureInDanger) {
    return flies >= Fluffy::totalFliesToFire && (balloons >= kSweepCrowd || bossUp || treasureInDanger);
}

std::vector<AutoPlayer::Body> AutoPlayer::SecondTapTargets() const {
    std::vector<Body> out;
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tags::kBalloon)) {
        const Balloon* b = o->GetComponent<Balloon>();
        if (!o->ActiveInHierarchy() || !b || b->HP <= 0) continue;
        const engine::Rigidbody* body = o->GetComponent<engine::Rigidbody>();
        const auto* shape = o->GetComponent<engine::SphereCollider>();
        out.push_back({o, o->GetTransform().Position(), body ? body->Velocity() : engine::Vector3{},
                       shape ? shape->Radius() : kBalloonRadius, b->HP, Aimed::BALLOON});
    }
    return out;
}

namespace {

// Whether an upgraded arrow's second effect has gone off (a bomb that is gone has exploded).
bool WentOff(const engine::GameObject* o, int kind) {
    if (!o) return kind == static_cast<int>(ArrowTypes::fire);
    if (const auto* bomb = o->GetComponent<ArrowWithBomb>()) return bomb->isExploded;
    if (const auto* metal = o->GetComponent<ArrowMetalUpgraded>()) return metal->isTapped;
    if (const auto* heavy = o->GetComponent<ArrowHeavyUpgraded>()) return heavy->isTapped;
    return false;
}

}  // namespace

void AutoPlayer::WatchSpecialArrows() {
    if (!Spawn::GetInstance()) {
        specials.clear();
        return;
    }
    std::vector<Body> targets;
    bool looked = false;
    for (auto it = specials.begin(); it != specials.end();) {
        engine::GameObject* o = it->arrow.Get();
        if (WentOff(o, it->kind)) {
            ++(it->worth >= kTapWorth[static_cast<std::size_t>(it->kind)] ? burstsNear : burstsFar);
            it = specials.erase(it);
            continue;
        }
        if (!o) {
            it = specials.erase(it);
            continue;
        }
        if (!looked) targets = SecondTapTargets();
        looked = true;
        it->worth = SecondTapWorth(it->kind, o->GetTransform().Position(), targets);
        ++it;
    }
    for (engine::GameObject* a : engine::GameObject::FindGameObjectsWithTag(tags::kArrow)) {
        const Arrow* arrow = a->GetComponent<Arrow>();
        if (!arrow || !arrow->isActive || WentOff(a, -1)) continue;
        int kind = -1;
        if (a->GetComponent<ArrowWithBomb>())
            kind = static_cast<int>(ArrowTypes::fire);
        else if (a->GetComponent<ArrowMetalUpgraded>())
            kind = static_cast<int>(ArrowTypes::metal);
        else if (a->GetComponent<ArrowHeavyUpgraded>())
            kind = static_cast<int>(ArrowTypes::heavy);
        if (kind < 0) continue;
        const bool known =
            std::any_of(specials.begin(), specials.end(), [&](const Special& s) { return s.arrow.Get() == a; });
        if (!known) specials.push_back({a, kind, 0, engine::Time::ScaledTime()});
    }

    // The dragon's meter tells the flies it ate and the sweeps it fired.
    const Fluffy* dragon = Fluffy::GetInstance();
    const int meter = dragon && FindActive("Cheerleader") ? dragon->GetFlies() : -1;
    if (meter >= 0 && lastMeter >= 0) {
        if (meter > lastMeter) fliesEaten += meter - lastMeter;
        if (meter <= lastMeter - Fluffy::totalFliesToFire) {
            ++sweeps;
            fliesEaten += std::max(meter - (lastMeter - Fluffy::totalFliesToFire), 0);
        }
    }
    if (meter >= 0) lastMeter = meter;
}

AutoPlayer::Special* AutoPlayer::Pending() {
    const float now = engine::Time::ScaledTime();
    for (Special& s : specials) {
        engine::GameObject* o = s.arrow.Get();
        const Arrow* arrow = o ? o->GetComponent<Arrow>() : nullptr;
        if (arrow && arrow->isActive && !WentOff(o, s.kind) && now - s.firedAt < kMostHold) return &s;
    }
    return nullptr;
}

bool AutoPlayer::WakeTheDragon() {
    Fluffy* dragon = Fluffy::GetInstance();
    engine::GameObject* shown = FindActive("Cheerleader");
    const float now = engine::Time::RealtimeSinceStartup();
    if (!dragon || !shown || now < nextDragonLook || !dragon->isLoaded || dragon->FireInProgress()) return false;
    int balloons = 0;
    bool bossUp = false;
    for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tags::kBalloon)) {
        const Balloon* b = o->GetComponent<Balloon>();
        if (!o->ActiveInHierarchy() || !b || b->HP <= 0) continue;
        const engine::Vector3 p = o->GetTransform().Position();
        if (p.y <= 0 || p.y >= kSweepBandTop || p.x < 0 || p.x > kViewWidth) continue;
        ++balloons;
        bossUp = bossUp || b->isBoss || b->isFinalBoss;
    }
    if (!SweepWorth(dragon->GetFlies(), balloons, bossUp, treasureInDanger)) return false;
    Tap(shown->GetTransform().Position());
    nextDragonLook = now + kDragonPause;
    lastAction = engine::Format("dragon at {0} balloons", balloons);
    return true;
}

void AutoPlayer::ReportFields(engine::Fields& f) const {
    f("shots", shots)("taps", taps)("lastAction", lastAction)("arrowSpeeds", arrowSpeeds)("arrowPowers", arrowPowers)(
        "thinkInterval", thinkInterval)("shotInterval", shotInterval)("spareArrows", spareArrows)(
        "keptForBoss", keptForBoss)("claims", static_cast<int>(claims.size()))("skill", skill)(
        "firedPerKind", firedPerKind)("drySeconds", drySeconds)("fliesEaten", fliesEaten)("sweeps", sweeps)(
        "burstsNear", burstsNear)("burstsFar", burstsFar)("timesSecondTaps", timesSecondTaps)(
        "specialsInFlight", static_cast<int>(specials.size()));
}

}  // namespace hamfall
