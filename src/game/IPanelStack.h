#pragma once

#include "engine/Vector3.h"

#include <string>

namespace engine {
class GameObject;
}

namespace hamfall {

/// The panel stack as the layers under the interface use it: the day cycle shows its help
/// panels, questions and shop; the spawner and the dragon guide with the pointing hand.
/// Installed by the application; without a live panel stack every call answers as the
/// fallback does (nothing shown, no panel active, no answer, no hand).
class IPanelStack {
public:
    struct Fallback;
    virtual ~IPanelStack() = default;

    /// Whether a panel stack lives to show anything.
    virtual bool Available() const = 0;
    /// Shows a catalogue panel on top of the stack (nothing when it is stacked already).
    virtual void ShowPanel(const std::string& panelId) = 0;
    /// Asks the question of the template of that id.
    virtual void ShowConfirmPanel(const std::string& panelId) = 0;
    /// Whether the stack holds a panel.
    virtual bool IsPanelActive() const = 0;
    /// The answer to the last question: -1 none yet, 0 no, 1 yes.
    virtual int ConfirmStatus() const = 0;
    /// Places the pointing hand at the object of that name, pointing in `direction` ("TL",
    /// "BR" …), after `delay` seconds; returns it, or nullptr without a hand. The caller
    /// destroys it when the guided action is done.
    virtual engine::GameObject* InitHand(const std::string& target, const std::string& direction,
                                         engine::Vector3 offset, float delay) = 0;
    /// Makes a hand from InitHand show for `show` seconds and hide for `hide`, in turns.
    virtual void SetupShowHideCycle(engine::GameObject& hand, float show, float hide) = 0;
};

struct IPanelStack::Fallback final : IPanelStack {
    bool Available() const override { return false; }
    void ShowPanel(const std::string&) override {}
    void ShowConfirmPanel(const std::string&) override {}
    bool IsPanelActive() const override { return false; }
    int ConfirmStatus() const override { return -1; }
    engine::GameObject* InitHand(const std::string&, const std::string&, engine::Vector3, float) override {
        return nullptr;
    }
    void SetupShowHideCycle(engine::GameObject&, float, float) override {}
};

}  // namespace hamfall
