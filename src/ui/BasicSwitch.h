#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
#include <string>

namespace engine {
class Sprite;
}

namespace hamfall {

/// A two-state switch. It reads the device's only touch itself: a touch beginning on it
/// clicks, and a lift over it flips it, wherever the touch began.
class BasicSwitch : public engine::Component {
public:
    std::string imageNormal;
    std::string imageSelected;
    bool buttonEnabled = true;
    bool isInteractive = true;
    engine::Handle<engine::Sprite> baseSprite;
    int normalId = -1;
    int selectedId = -1;
    /// The switch is on.
    bool switched = false;
    std::function<void(int)> callbackFn;

    /// Stores the owner's handler (which subclasses call with the new state).
    void SetCallback(std::function<void(int)> callback) { callbackFn = std::move(callback); }
    /// Shows and sets the state without calling anything.
    void SetState(bool switchedOn);
    /// Runs after every flip; nothing in the base.
    virtual void OnButtonPress() {}

    void Awake() override;
    void Start() override;
    void Update() override;
    void ReportFields(engine::Fields& f) const override;
};

}  // namespace hamfall
