#pragma once

#include "engine/Installed.h"
#include "game/IAlerts.h"
#include "game/IArrowButtons.h"
#include "game/ITreasureDisplay.h"

#include <functional>
#include <string>
#include <vector>

namespace hamfall::testing {

/// Installs an implementation for as long as it lives, then puts back the one before.
template <class Interface>
class ScopedInstall {
public:
    explicit ScopedInstall(Interface& implementation)
        : previous(engine::Installed<Interface>::IsInstalled() ? &engine::Installed<Interface>::Get() : nullptr) {
        engine::Installed<Interface>::Install(&implementation);
    }
    ~ScopedInstall() { engine::Installed<Interface>::Install(previous); }
    ScopedInstall(const ScopedInstall&) = delete;
    ScopedInstall& operator=(const ScopedInstall&) = delete;

private:
    Interface* previous;
};

/// Alerts that only note the combo messages.
struct RecordedAlerts final : IAlerts {
    std::vector<std::string> combos;
    void DisplayCombo(const std::string& message, engine::Vector3) override { combos.push_back(message); }
    void FlashMessage(const std::string&, engine::Color, engine::Vector3) override {}
    void DisplayDay(int) override {}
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
