#pragma once

#include "engine/GameObject.h"
#include "game/IAlerts.h"
#include "game/IPanelStack.h"
#include "game/IRewardLink.h"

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

}  // namespace hamfall::testing
