#pragma once

#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "game/ArrowTypes.h"
#include "ui/PanelsBase.h"

#include <array>
#include <string>

namespace engine {
class GameObject;
class TextLabel;
}  // namespace engine

namespace hamfall {

class ButtonArrowShopBack;

/// The arrow shop: packs of arrows, one upgrade per kind, a treasure bought back and ten flies,
/// paid in coins. Everything bought takes effect at once on the game manager, reaches the store
/// in the same save as its payment and survives a restart of the day. Opens at the start of every
/// day from the second one and from the shop buttons; the game is paused while it is up.
class ArrowShopPanel : public PanelsBase {
public:
    /// The text colours of an arrow count.
    static constexpr engine::Color kPlentyColor{1, 1, 1, 1};
    static constexpr engine::Color kFewColor{1, 0.2f, 0.2f, 1};
    static constexpr engine::Color kUnavailableColor{0.8f, 0.8f, 0.8f, 1};
    /// Counts below this show in the "few" colour.
    static constexpr int kPlentyFrom = 6;
    /// Seconds of real time the coin counter runs.
    static constexpr float kCounterTime = 0.5f;
    /// Flies in the flies offer.
    static constexpr int kFliesPerOffer = 10;
    /// What the back button says when tapped while the first-purchase guide holds it back.
    static constexpr const char* kHeldPlayNote = "Buy a pack first!";

    engine::Handle<ButtonArrowShopBack> doneButton;
    engine::Handle<engine::GameObject> handSprite;
    std::array<engine::Handle<engine::TextLabel>, kArrowKinds> amountLabels;
    engine::Handle<engine::GameObject> videoButton;
    engine::Handle<engine::TextLabel> lifeLabel;
    engine::Handle<engine::TextLabel> fliesLabel;
    engine::Handle<engine::TextLabel> coinsLabel;
    engine::Handle<engine::TextLabel> freeCoinsLabel;
    int currentCoinsShown = 0;
    bool outOfAmmo = false;
    engine::RoutineHandle updateCoinsRoutine;
    engine::Handle<engine::GameObject> stamoraErrorPanel;
    engine::Handle<engine::GameObject> stamoraRewardPanel;
    engine::Handle<engine::GameObject> arrowShopPanel;
    engine::Handle<engine::GameObject> utilityPanel;
    engine::Handle<engine::GameObject> stamoraSidePanel;

    /// The open shop, or nullptr.
    static ArrowShopPanel* Open();
    /// The shop among `object` and its parents, or nullptr.
    static ArrowShopPanel* Of(const engine::GameObject& object);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;

    /// Starts the coin counter, then slides in at depth `zPos`.
    void ShowPanel(float zPos) override;
    using PanelsBase::ShowPanel;

    /// Shows exactly one view: the main one (packs and upgrades, the offers, the platform's side
    /// panel), the platform's error view or its reward view.
    void SwitchToMainPanel();
    void SwitchToStamoraError();
    void SwitchToStamoraReward();

    /// Buys `amount` arrows of `kind` for `price`; nothing without enough coins.
    void BuySomeArrows(int amount, int kind, int price);
    /// Upgrades `kind` for `price`; false when it is upgraded already or the coins do not reach.
    bool UpgradeArrow(int kind, int price);
    /// Buys one stolen treasure back for `price`.
    void AddLife(int price);
    /// Buys ten flies for `price`.
    void AddSomeFlies(int price);
    /// A purchase without enough coins simply does not happen: nothing is shown.
    void NotEnoughCoins(const std::string& text = "") { (void)text; }
    /// When the gun was empty as the shop opened, loads the first kind that has arrows now.
    void CheckArrowAmounts();
    /// The arrow counts, the treasures left and the flies.
    void UpdateLabels();
    /// Runs the coin counter from the value shown to the coins owned.
    void UpdateCoinsLabel();
    /// Shows the coins owned at once.
    void UpdateCoinsLabelImmediate();
    /// Writes the value shown and the free-coins offer.
    void UpdateTheLabel();

private:
    static engine::Handle<ArrowShopPanel> openShop;
    engine::Routine CountCoins(int from, int to);
    void ShowView(bool main, bool error, bool reward);
    void GuideStep();
    bool counterRunning = false;
    // The first-purchase guide points at the first pack until a pack is bought.
    bool guidingToPack = false;
    /// The back buttons' presses; the one standing in this shop checks its arrows.
    engine::Subscription backPressed;
};

}  // namespace hamfall
