/*
 * Runs the arrow shop from the moment it opens until its back button is pressed. Awake hands the
 * pack and upgrade buttons callbacks into this panel and picks the view, and Start sets up the
 * first-purchase guide and notes whether the ammunition was gone. A purchase goes to the game
 * manager, which decides whether it happens; after a success the labels are read back from it. The
 * coin label follows its own path: a shown value, shared by the counter coroutine and the
 * immediate update, runs towards the coins owned.
 */
#include "progress/ArrowShopPanel.h"

#include "ads/AdManager.h"
#include "analytics/Analytics.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Installed.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/NumberFormat.h"
#include "engine/TextLabel.h"
#include "engine/Time.h"
#include "game/Database.h"
#include "game/GameManager.h"
#include "game/IRewardLink.h"
#include "game/PrefKeys.h"
#include "progress/ButtonBuyArrows.h"
#include "progress/ButtonUpgradeArrows.h"
#include "ui/ButtonArrowShopBack.h"
#include "ui/DeniedNote.h"
#include "ui/PanelManager.h"
#include "ui/RadioGroup.h"

#include <algorithm>

namespace hamfall {

engine::Handle<ArrowShopPanel> ArrowShopPanel::openShop;

namespace {

// Used by Awake to find the coin label by object name when the handle is unset.
constexpr const char* kCoinsLabelName = "AmountOfCoinsLabel";
constexpr const char* kFirstPack = "buy1";
constexpr const char* kBackButton = "ButtonBack";
constexpr const char* kGuideDirectionPack = "BR";
constexpr const char* kGuideDirectionBack = "BL";
constexpr engine::Vector3 kHandOffset{0, 0, -10};
// The full number of treasures; the life label shows this minus the stolen ones.
constexpr int kTreasures = 8;
// The day count starts at zero, so 1 is the second day.
constexpr int kGuideDay = 1;
constexpr engine::Vector3 kNoteOffset{0, 130, -20};

// A missing label is skipped, so a template may leave labels out. Without a colour the label keeps
// the one it has. Commit comes last so that text and colour are applied together.
void SetLabel(engine::TextLabel* label, const std::string& text, const engine::Color* color = nullptr) {
    if (!label) return;
    label->SetText(text);
    if (color) label->SetColor(*color);
    label->Commit();
}

void SetActive(const engine::Handle<engine::GameObject>& o, bool active) {
    if (engine::GameObject* g = o.Get()) g->SetActive(active);
}

}  // namespace

ArrowShopPanel* ArrowShopPanel::Open() { return openShop.Get(); }

// Looks on the object itself before its parents, so both the panel's own object and a button
// inside it lead to the shop.
ArrowShopPanel* ArrowShopPanel::Of(const engine::GameObject& object) {
    if (auto* shop = object.GetComponent<ArrowShopPanel>()) return shop;
    return object.GetComponentInParent<ArrowShopPanel>();
}

void ArrowShopPanel::Awake() {
    PanelsBase::Awake();
    openShop = this;
    // A label already assigned is kept. The search passes true to take in inactive children as
    // well, and if several carry the name, the last one found wins.
    if (!coinsLabel)
        for (engine::TextLabel* label : GetGameObject().GetComponentsInChildren<engine::TextLabel>(true))
            if (label->GetGameObject().Name() == kCoinsLabelName) coinsLabel = label;
    UsePopupGeometry();

    // The buttons call their own shop, whichever template built them.
    engine::Handle<ArrowShopPanel> self(this);
    // The callbacks hold a handle instead of a bare pointer, so a press that comes after the shop
    // is gone finds null and does nothing.
    for (ButtonBuyArrows* buy : GetGameObject().GetComponentsInChildren<ButtonBuyArrows>(true))
        buy->callbackFn = [self](int amount, int kind, int price) {
            if (ArrowShopPanel* shop = self.Get()) shop->BuySomeArrows(amount, kind, price);
        };
    for (ButtonUpgradeArrows* upgrade : GetGameObject().GetComponentsInChildren<ButtonUpgradeArrows>(true))
        upgrade->callbackFn = [self](int kind, int price) {
            ArrowShopPanel* shop = self.Get();
            // A vanished shop answers false, which the upgrade button treats as not bought, so it
            // stays off.
            return shop && shop->UpgradeArrow(kind, price);
        };
    // A back button checks the arrows of the shop it stands in.
    backPressed = ButtonArrowShopBack::Pressed().Listen([this](const engine::GameObject& button) {
        // The event reaches listeners for every back button, so presses from another shop's button
        // are filtered out here.
        if (Of(button) == this) CheckArrowAmounts();
    });

    // A pending error takes precedence over waiting rewards; the main view appears only when there
    // is neither.
    const IRewardLink& link = engine::Installed<IRewardLink>::Get();
    if (link.PendingError())
        SwitchToStamoraError();
    else if (link.RewardsWaiting())
        SwitchToStamoraReward();
    else
        SwitchToMainPanel();
}

void ArrowShopPanel::OnEnable() {
    // Starts the shown value at the coins owned, so that the next count begins from a true figure
    // and not from zero. Without a game manager the previous value stays.
    if (const GameManager* gm = GameManager::GetInstance()) currentCoinsShown = gm->GetCoins();
    UpdateTheLabel();
    Analytics::Log("arrowshop_show");
}

void ArrowShopPanel::Start() {
    GameManager* gm = GameManager::GetInstance();
    // The guide runs only on the second day and only while its help status is still 0.
    if (gm && gm->GetDayCount() == kGuideDay && gm->GetHelpPanelStatus(PrefKeys::arrowShopOnDay2) == 0) {
        if (PanelManager* pm = PanelManager::GetInstance())
            handSprite = pm->InitHand(kFirstPack, kGuideDirectionPack, kHandOffset, 0);
        guidingToPack = true;
        if (ButtonArrowShopBack* back = doneButton.Get()) {
            // Play stays disabled until GuideStep enables it again and removes this refusal
            // handler.
            back->DisableButton();
            // The held-back Play says why when tapped.
            back->refusedFn = [hold = engine::Handle<ButtonArrowShopBack>(back)] {
                if (ButtonArrowShopBack* b = hold.Get())
                    DeniedNote::Show(b->GetGameObject(), kHeldPlayNote, kNoteOffset);
            };
        }
    }
    // Taken once, before anything can be bought here, because CheckArrowAmounts needs to know the
    // state at opening and not the state after a purchase.
    outOfAmmo = gm && gm->GetAllAmmoAmount() == 0;
    UpdateLabels();
}

void ArrowShopPanel::Update() {
    const auto* ads = Orvane::AdManagement::AdManager::GetInstance();
    const bool show = ads && ads->CanShowRewarded();
    // The state is switched only when it differs, so the button is not set active again every
    // frame. With no ad manager the button is hidden.
    if (engine::GameObject* video = videoButton.Get(); video && video->ActiveSelf() != show) video->SetActive(show);
}

void ArrowShopPanel::OnDestroy() {
    if (openShop.Get() == this) openShop.Reset();
}

void ArrowShopPanel::ReportFields(engine::Fields& f) const {
    // A view whose handle is unset is reported as not shown.
    const engine::GameObject* hand = handSprite.Get();
    f("currentCoinsShown", currentCoinsShown)("outOfAmmo", outOfAmmo)("counterRunning", counterRunning)(
        "guidingToPack", guidingToPack)("handShown", hand != nullptr)("mainView",
                                                                      arrowShopPanel && arrowShopPanel->ActiveSelf())(
        "errorView", stamoraErrorPanel && stamoraErrorPanel->ActiveSelf())(
        "rewardView", stamoraRewardPanel && stamoraRewardPanel->ActiveSelf());
}

void ArrowShopPanel::ShowPanel(float zPos) {
    UpdateCoinsLabel();
    PanelsBase::ShowPanel(zPos);
}

// ---- Views ---------------------------------------------------------------------------------------

void ArrowShopPanel::ShowView(bool main, bool error, bool reward) {
    // The utility and side panels belong to the main view and follow its flag, so leaving it hides
    // all three together.
    SetActive(arrowShopPanel, main);
    SetActive(utilityPanel, main);
    SetActive(stamoraSidePanel, main);
    SetActive(stamoraErrorPanel, error);
    SetActive(stamoraRewardPanel, reward);
}

void ArrowShopPanel::SwitchToMainPanel() { ShowView(true, false, false); }
void ArrowShopPanel::SwitchToStamoraError() { ShowView(false, true, false); }
void ArrowShopPanel::SwitchToStamoraReward() { ShowView(false, false, true); }

// ---- Purchases -----------------------------------------------------------------------------------

void ArrowShopPanel::GuideStep() {
    // The old hand has to go before the handle is reused below, or it would stay on screen with
    // nothing left pointing to it.
    if (engine::GameObject* hand = handSprite.Get()) engine::Destroy(hand);
    handSprite.Reset();
    guidingToPack = false;
    if (ButtonArrowShopBack* back = doneButton.Get()) {
        back->EnableButton();
        back->refusedFn = nullptr;
    }
    // The second hand points at the back button, under the same day and help-status conditions
    // that started the guide.
    const GameManager* gm = GameManager::GetInstance();
    if (gm && gm->GetDayCount() == kGuideDay && gm->GetHelpPanelStatus(PrefKeys::arrowShopOnDay2) == 0)
        if (PanelManager* pm = PanelManager::GetInstance())
            handSprite = pm->InitHand(kBackButton, kGuideDirectionBack, kHandOffset, 0);
}

void ArrowShopPanel::BuySomeArrows(int amount, int kind, int price) {
    if (amount == 0) return;
    // The kind later indexes the upgrade status, so an invalid one must be turned away before
    // that.
    if (!IsAmmunitionKind(kind)) {
        engine::Log::Warning(engine::Format("ArrowShopPanel: no arrow kind {0} to buy", kind));
        return;
    }
    if (guidingToPack) GuideStep();
    GameManager* gm = GameManager::GetInstance();
    if (!gm || !gm->BuyArrows(kind, amount, price)) {
        NotEnoughCoins();
        return;
    }
    UpdateCoinsLabel();
    UpdateLabels();
    // The event name joins the kind and its upgrade status without a separator: kind 2 with status
    // 1 gives arrow_purchased_21.
    Analytics::Log(engine::Format("arrow_purchased_{0}{1}", kind, gm->GetArrowUpgradeStatus()[kind]));
}

bool ArrowShopPanel::UpgradeArrow(int kind, int price) {
    GameManager* gm = GameManager::GetInstance();
    // The order matters: the kind is checked before it is used as an index. An upgrade already
    // owned returns here, before any payment.
    if (!gm || !IsAmmunitionKind(kind) || gm->GetArrowUpgradeStatus()[kind] == 1) return false;
    if (!gm->BuyUpgrade(kind, price)) {
        NotEnoughCoins();
        return false;
    }
    // The arrow selection buttons live outside this panel, so they are looked up by name and told
    // to show the new upgrade. If they are absent, the purchase still stands.
    if (engine::GameObject* o = engine::GameObject::Find("ArrowButtonContainer"))
        if (RadioGroup* radios = o->GetComponent<RadioGroup>()) radios->SetUpgrades();
    UpdateCoinsLabel();
    Analytics::Log(engine::Format("arrow_upgrade_{0}", kind));
    return true;
}

void ArrowShopPanel::AddLife(int price) {
    GameManager* gm = GameManager::GetInstance();
    // With every treasure at home there is nothing to buy back; the coins stay.
    if (!gm || gm->GetStolenTreasures() <= 0) return;
    if (!gm->BuyTreasureBack(price)) {
        NotEnoughCoins();
        return;
    }
    // Both refreshes run only after the payment succeeded; UpdateLabels then shows one treasure
    // more.
    UpdateCoinsLabel();
    UpdateLabels();
    Analytics::Log("gem_purchased");
}

void ArrowShopPanel::AddSomeFlies(int price) {
    GameManager* gm = GameManager::GetInstance();
    // The count is fixed by the offer; the price comes from the button that was pressed.
    if (!gm || !gm->BuyFlies(kFliesPerOffer, price)) {
        NotEnoughCoins();
        return;
    }
    UpdateLabels();
    UpdateCoinsLabel();
    Analytics::Log("dragon_purchased");
}

void ArrowShopPanel::CheckArrowAmounts() {
    // Ammunition that was present at opening leaves the current selection untouched.
    if (!outOfAmmo) return;
    if (GameManager* gm = GameManager::GetInstance()) gm->SetOutOfAmmo(true);
}

// ---- Labels --------------------------------------------------------------------------------------

void ArrowShopPanel::UpdateLabels() {
    const GameManager* gm = GameManager::GetInstance();
    if (!gm) return;
    for (int i = 0; i < kArrowKinds; ++i) {
        const int count = gm->GetAmmunition()[static_cast<std::size_t>(i)];
        // A negative count marks a kind as unavailable: it is grey and reads 0. Counts from 0 to 5
        // are red, and 6 or more are white.
        const engine::Color& color = count < 0 ? kUnavailableColor : count < kPlentyFrom ? kFewColor : kPlentyColor;
        SetLabel(amountLabels[static_cast<std::size_t>(i)].Get(), std::to_string(std::max(0, count)), &color);
    }
    // With 3 treasures stolen the label reads 5.
    SetLabel(lifeLabel.Get(), std::to_string(kTreasures - gm->GetStolenTreasures()));
    SetLabel(fliesLabel.Get(), std::to_string(gm->GetFlies()));
}

void ArrowShopPanel::UpdateCoinsLabel() {
    // A running counter is stopped first, or two coroutines would write the same label in turn.
    // The new one starts from the value on screen: if a count from 100 to 40 has reached 70 when
    // the coins drop to 10, it goes on from 70 to 10 without a jump.
    if (updateCoinsRoutine) StopCoroutine(updateCoinsRoutine);
    updateCoinsRoutine = {};
    counterRunning = false;
    const GameManager* gm = GameManager::GetInstance();
    if (!gm) return;
    // An inactive shop cannot run the counter; it shows the coins at once instead.
    if (!GetGameObject().ActiveInHierarchy()) {
        UpdateCoinsLabelImmediate();
        return;
    }
    counterRunning = true;
    updateCoinsRoutine = StartCoroutine(CountCoins(currentCoinsShown, gm->GetCoins()));
}

void ArrowShopPanel::UpdateCoinsLabelImmediate() {
    // Also moves the shown value, so a later count starts from what the label reads.
    if (const GameManager* gm = GameManager::GetInstance()) currentCoinsShown = gm->GetCoins();
    UpdateTheLabel();
}

void ArrowShopPanel::UpdateTheLabel() {
    SetLabel(coinsLabel.Get(), engine::FormatNumber(currentCoinsShown, "N0"));
    SetLabel(freeCoinsLabel.Get(), engine::Format("{0} COINS", Database::GetInt("Video_reward")));
}

engine::Routine ArrowShopPanel::CountCoins(int from, int to) {
    float spent = 0;
    while (spent < kCounterTime) {
        co_await engine::NextFrame();
        // Unscaled time keeps the counter moving while the game is paused behind the shop.
        spent += engine::Time::UnscaledDeltaTime();
        // Capped at 1 so that a long frame cannot overshoot. Counting from 100 to 40, after 0.25
        // of the 0.5 seconds t is 0.5 and the label reads 70.
        const float t = std::min(1.0f, spent / kCounterTime);
        currentCoinsShown = engine::Mathf::RoundToInt(static_cast<float>(from) + static_cast<float>(to - from) * t);
        UpdateTheLabel();
    }
    // Sets the exact target, since float arithmetic can round large coin amounts.
    currentCoinsShown = to;
    UpdateTheLabel();
    counterRunning = false;
    // Clears the handle so that the next update does not try to stop a finished coroutine.
    updateCoinsRoutine = {};
}

}  // namespace hamfall
