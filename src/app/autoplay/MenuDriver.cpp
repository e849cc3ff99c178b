#include "app/autoplay/MenuDriver.h"

#include "app/autoplay/Carelessness.h"
#include "app/autoplay/DayStatistics.h"
#include "app/autoplay/Gestures.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "game/ArrowTypes.h"
#include "game/GameManager.h"
#include "progress/ButtonAddFlies.h"
#include "progress/ButtonAddLife.h"
#include "progress/ButtonBuyArrows.h"
#include "progress/ButtonUpgradeArrows.h"
#include "ui/BasicButton.h"
#include "ui/PanelManager.h"

#include <cmath>
#include <string>
#include <vector>

namespace hamfall {

namespace {

using Offer = AutoPlayPolicy::Offer;
using ShopView = AutoPlayPolicy::ShopView;

constexpr const char* kShopPanel = "ArrowShopPanel";
constexpr const char* kLinkPanel = "StamoraPanel";
constexpr std::array<const char*, 7> kLinkPanelCloses{
    "ButtonInfoClose", "ButtonConnectClose",    "ButtonConfirmDirectClose", "ButtonConfirmQrCodeClose",
    "ButtonQrClose",   "ButtonRegisteredClose", "ButtonHistoryClose"};
constexpr int kMostPackButtons = 20;
// A guard against a shop that takes no taps: a visit buys at most this many packs.
constexpr int kMostPacksPerVisit = 8;
constexpr float kShopPause = 0.4f;
constexpr float kReadPause = 1.5f;
// A panel or question that moved less than this since the last look has come to rest.
constexpr float kStillDistance = 0.5f;
// The shop's upgrade switches, by kind.
constexpr std::array<const char*, kArrowKinds> kUpgradeButtons{"UpgradeNormal", "UpgradeDouble", "UpgradeFire",
                                                               "UpgradeMetal", "UpgradeHeavy"};
constexpr int kFliesWanted = AutoPlayPolicy::kFliesWanted;
// Impulse buys in a careless player's shop visit, at most.
constexpr float kMostImpulseBuys = 3;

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

MenuDriver::MenuDriver(Gestures& gestures, Carelessness& careless, DayStatistics& stats)
    : gestures(gestures), careless(careless), stats(stats) {}

bool MenuDriver::Settled(const engine::GameObject& o) {
    const engine::Vector3 p = o.GetTransform().Position();
    const auto [it, fresh] = seenAt.try_emplace(o.Name(), p);
    const engine::Vector3 before = it->second;
    it->second = p;
    const float dx = p.x - before.x, dy = p.y - before.y;
    return !fresh && dx * dx + dy * dy < kStillDistance * kStillDistance;
}

bool MenuDriver::HandlePanels(float& nextThink) {
    PanelManager* panels = PanelManager::GetInstance();
    if (!panels) return false;
    const GameManager* gm = GameManager::GetInstance();
    if (gm && gm->GetState() == GameState::TRANSITION) return true;
    if (panels->IsConfirmPanelActive()) {
        // Yes to the upgrade it asked for; no to practice offers and other questions: go on playing.
        // A question rises into view first: a tap on its way lands beside its buttons.
        const engine::GameObject* yes = Gestures::FindActive("ConfirmYes");
        if (yes && !Settled(*yes)) return true;
        // A note with a single button is only acknowledged.
        if (upgradeAsked || !Gestures::FindActive("ConfirmNo")) {
            if (gestures.TapObject("ConfirmYes")) upgradeAsked = false;
        } else {
            gestures.TapObject("ConfirmNo");
        }
        return true;
    }
    if (!panels->HasActivePanels()) {
        packsBought = 0;
        impulsesLeft = -1;
        upgradeAsked = false;
        leftShort = false;
        rewardsRead = false;
        return false;
    }
    const PanelManager::StackItem* top = panels->GetTopmostWindow();
    if (top && top->panelId == kShopPanel && HandleShop(nextThink)) return true;
    if (top && top->panelId == kLinkPanel) {
        // The platform link is not for the autoplayer: it closes the panel, on whichever screen.
        for (const char* close : kLinkPanelCloses)
            if (Gestures::FindActive(close)) return gestures.TapObject(close), true;
        return true;
    }
    if (top) {
        // The shop's back button has had two names.
        const char* exit = ExitButtonOf(top->panelId);
        if (!gestures.TapObject(exit) && top->panelId == kShopPanel) gestures.TapObject("ButtonArrowShopBack");
    }
    return true;
}

bool MenuDriver::HandleShop(float& nextThink) {
    const GameManager* gm = GameManager::GetInstance();
    if (!gm) return false;
    // A shop that opens on the platform's rewards is claimed first, one bundle a tap, and one
    // that tells of a dropped link is read and closed; then the shop's own offers.
    for (const auto& [view, button] :
         {std::pair{"StamoraRewardView", "ButtonClaim"}, {"StamoraErrorView", "ButtonErrorOK"}}) {
        if (!Gestures::FindActive(view)) continue;
        if (const engine::GameObject* o = Gestures::FindActive(button); o && Settled(*o)) {
            // A player reads what the platform brought before claiming it.
            if (!std::exchange(rewardsRead, true)) {
                nextThink = engine::Time::RealtimeSinceStartup() + kReadPause;
                return true;
            }
            gestures.TapObject(button);
            nextThink = engine::Time::RealtimeSinceStartup() + kShopPause;
        }
        return true;
    }
    if (packsBought >= kMostPacksPerVisit) return false;
    // What the shop shows, with the button of each offer.
    ShopView view;
    std::vector<engine::GameObject*> buttons;
    const auto offer = [&](engine::GameObject* o, Offer::What what, int type, int amount, int price) {
        view.offers.push_back({what, type, amount, price});
        buttons.push_back(o);
    };
    for (int i = 1; i <= kMostPackButtons; ++i) {
        engine::GameObject* o = Gestures::FindActive("buy" + std::to_string(i));
        if (!o) break;
        const auto* pack = o->GetComponent<ButtonBuyArrows>();
        if (pack && pack->buttonEnabled) offer(o, Offer::What::PACK, pack->type, pack->amount, pack->price);
    }
    const std::size_t packCount = view.offers.size();
    // The shop slides in: a tap on its way lands on whatever has moved under the finger.
    if (packCount > 0 && !Settled(*buttons.front())) return true;
    for (int k = 0; k < kArrowKinds; ++k) {
        engine::GameObject* o = Gestures::FindActive(kUpgradeButtons[static_cast<std::size_t>(k)]);
        const auto* upgrade = o ? o->GetComponent<ButtonUpgradeArrows>() : nullptr;
        if (upgrade && upgrade->buttonEnabled && !upgrade->switched && IsAmmunitionKind(upgrade->type) &&
            gm->GetArrowUpgradeStatus()[static_cast<std::size_t>(upgrade->type)] == 0)
            offer(o, Offer::What::UPGRADE, upgrade->type, 0, upgrade->price);
    }
    if (engine::GameObject* o = Gestures::FindActive("ButtonAddLife"))
        if (const auto* life = o->GetComponent<ButtonAddLife>(); life && life->buttonEnabled)
            offer(o, Offer::What::LIFE, 0, 1, life->price);
    if (engine::GameObject* o = Gestures::FindActive("ButtonAddFlies"))
        if (const auto* flies = o->GetComponent<ButtonAddFlies>(); flies && flies->buttonEnabled)
            offer(o, Offer::What::FLIES, 0, kFliesWanted, flies->price);
    for (int k = 0; k < kArrowKinds; ++k) {
        const auto i = static_cast<std::size_t>(k);
        view.ammo[i] = gm->GetAmmunition()[i];
        view.upgraded[i] = gm->GetArrowUpgradeStatus()[i];
        view.fired[i] = stats.firedPerKind[i];
    }
    view.coins = gm->GetCoins();
    view.stolen = gm->GetStolenTreasures();
    view.flies = gm->GetFlies();

    int pick = -1;
    if (careless.skill < 1) {
        // A careless player first buys a few things that catch its eye, and keeps little back.
        if (impulsesLeft < 0)
            impulsesLeft = static_cast<int>((1 - careless.skill) * (1 + kMostImpulseBuys * careless.Chance()));
        if (impulsesLeft > 0) {
            --impulsesLeft;
            pick = AutoPlayPolicy::EyeCatcher(view, careless.Chance());
        }
    }
    if (pick < 0) {
        const int reserve = static_cast<int>(std::lround(static_cast<float>(coinReserve) * careless.skill));
        pick = AutoPlayPolicy::ChoosePurchase(view, shopWants, reserve, upgradeAfterShots, buyBackFrom);
    }
    if (pick < 0 && !leftShort) {
        // Arrows a day wants that the wallet could not pay for: the player had to make do.
        for (std::size_t i = 0; i < packCount; ++i) {
            const int have = view.ammo[static_cast<std::size_t>(view.offers[i].type)];
            if (have >= 0 && have < shopWants[static_cast<std::size_t>(view.offers[i].type)]) leftShort = true;
        }
        if (leftShort) stats.CountShortVisit(view.coins);
    }
    if (pick < 0) {
        // The first visit's guide holds the way out until its pack is tapped, as a player follows
        // the hand; the tap ends the guide even without the coins for it.
        const engine::GameObject* back = Gestures::FindActive("ButtonBack");
        const auto* backButton = back ? back->GetComponent<BasicButton>() : nullptr;
        if (packCount == 0 || !backButton || backButton->buttonEnabled) return false;
        pick = 0;
    }
    const Offer& chosen = view.offers[static_cast<std::size_t>(pick)];
    engine::GameObject* button = buttons[static_cast<std::size_t>(pick)];
    gestures.Tap(button->GetTransform().Position(), "buy " + button->Name());
    // An upgrade asks first; the answer is yes.
    if (chosen.what == Offer::What::UPGRADE) upgradeAsked = true;
    // A look at the counts before the next purchase: it lands a moment after the tap.
    nextThink = engine::Time::RealtimeSinceStartup() + kShopPause;
    ++packsBought;
    static const std::array<const char*, 4> kWhat{"pack", "upgrade", "treasure", "flies"};
    stats.CountPurchase(kWhat[static_cast<std::size_t>(chosen.what)], button->Name(), chosen.price, view.coins);
    return true;
}

bool MenuDriver::HandleMenus() {
    const std::string& scene = engine::SceneManager::ActiveSceneName();
    if (scene == "_cartoon") return gestures.TapObject("ButtonSkipIntro") || true;
    if (scene == "_winner") return gestures.TapObject("ButtonMenuWinner") || true;
    if (scene != "_menu") return false;
    const GameManager* gm = GameManager::GetInstance();
    if (gm && gm->GetState() != GameState::MENU) return true;
    for (const char* name : {"ButtonPlay", "MenuButtonContinue", "MenuButtonNew", "MenuButtonNewStart"})
        if (gestures.TapObject(name)) return true;
    return true;
}

}  // namespace hamfall
