#pragma once

#include "engine/GameObject.h"
#include "game/IAlerts.h"
#include "game/IArrowButtons.h"
#include "game/IPanelStack.h"
#include "game/IRewardLink.h"
#include "game/ITreasureDisplay.h"

#include <functional>
#include <string>
#include <vector>

namespace hamfall::testing {

/// A panel stack a test scripts: it records what is shown and asked, is active while `active`
/// says so, answers `answer` and makes no hand (it records where one was asked for).
struct ScriptedPanels final : IPanelStack {
    std::vector<std::string> shown;
    std::vector<std::string> asked;
    std::vector<std::string> hands;
    std::function<bool()> active = [] { return false; };
    int answer = 0;

    bool Available() const override { return true; }
    void ShowPanel(const std::string& panelId) override { shown.push_back(panelId); }
    void ShowConfirmPanel(const std::string& panelId) override { asked.push_back(panelId); }
    bool IsPanelActive() const override { return active(); }
    int ConfirmStatus() const override { return answer; }
    engine::GameObject* InitHand(const std::string& target, const std::string&, engine::Vector3, float) override {
        hands.push_back(target);
        return nullptr;
    }
    void SetupShowHideCycle(engine::GameObject&, float, float) override {}
};

/// Alerts that are only recorded.
struct RecordedAlerts final : IAlerts {
    struct Flash {
        std::string message;
        engine::Color color;
        engine::Vector3 pos;
    };
    std::vector<std::string> combos;
    std::vector<Flash> flashes;
    std::vector<int> days;

    void DisplayCombo(const std::string& message, engine::Vector3) override { combos.push_back(message); }
    void FlashMessage(const std::string& message, engine::Color color, engine::Vector3 pos) override {
        flashes.push_back({message, color, pos});
    }
    void DisplayDay(int dayNumber) override { days.push_back(dayNumber); }
};

/// A reward link that is there, authorized or not.
struct ScriptedRewardLink final : IRewardLink {
    bool authorized = false;
    bool Available() const override { return true; }
    bool IsPlatformAuthorized() const override { return authorized; }
    bool PendingError() const override { return false; }
    bool RewardsWaiting() const override { return false; }
};

/// Arrow buttons that note what the manager asks of them; a click answers `hasButton`.
struct RecordedArrowButtons final : IArrowButtons {
    std::vector<int> enabled, labels, clicked;
    bool hasButton = true;
    void EnableArrowButton(int kind) override { enabled.push_back(kind); }
    void UpdateArrowLabel(int kind) override { labels.push_back(kind); }
    bool ClickArrowButton(int kind) override {
        if (!hasButton) return false;
        clicked.push_back(kind);
        return true;
    }
    engine::Component* FindSelector(engine::GameObject&) override { return nullptr; }
    void Clicked(engine::Component&, int) override {}
    void UpdateRadioLabel(engine::Component&, int) override {}
    bool ButtonPosition(engine::GameObject&, int, engine::Vector3&) override { return false; }
};

/// A lost-treasure display made of the test's own answers.
struct ScriptedTreasureDisplay final : ITreasureDisplay {
    std::function<engine::GameObject*()> update;
    std::function<engine::Sprite*(int)> sprite;
    engine::GameObject* UpdateDisplay() override { return update ? update() : nullptr; }
    engine::Sprite* GetTargetTreasureSprite(int index) override { return sprite ? sprite(index) : nullptr; }
};

}  // namespace hamfall::testing
