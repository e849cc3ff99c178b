#pragma once

#include "engine/Component.h"
#include "engine/Vector3.h"

#include <functional>

namespace hamfall {

/// The base of every panel: slides the panel in to its shown place and size and out to its
/// hidden one, in real time so it moves while the game is paused, and destroys it when hidden
/// unless told to keep it.
class PanelsBase : public engine::Component {
public:
    static constexpr float narrowWindowThreshold = 0.7f;
    static constexpr float wideWindowThreshold = 0.54f;

    float animSpeed = 0.5f;
    engine::Vector3 visibleDestPos{0, 0, -260};
    engine::Vector3 hiddenDestPos{0, -1300, -260};
    engine::Vector3 scaleToVisible{1, 1, 1};
    engine::Vector3 scaleToHidden{0.1f, 0.1f, 0.1f};
    bool rescaleOnNarrowScreen = false;
    bool rescaleOnWideScreen = false;
    bool destroyPanel = true;
    std::function<void()> callbackFn;

    void Awake() override;

    /// The pop-ups' way in and out: rising from below while growing to the panel stack's size
    /// ratio, in half a second (the shop, the link panels and their pop-ups).
    void UsePopupGeometry();

    /// Puts the shown and the hidden place at depth `zPos`, then slides in.
    virtual void ShowPanel(float zPos);
    /// Slides to the shown place and size (times the screen factor).
    void ShowPanel();
    /// Slides out, calls `cbfn` when hidden, then destroys the panel.
    void HidePanel(std::function<void()> cbfn);
    /// Slides out; destroys the panel when hidden if `kill`.
    void HidePanel(bool kill);
    /// The end of the hide: the callback, then the destruction if asked for.
    void Hidden();

    /// The screen factor for a height ÷ width `d`: shrinks panels on narrow or wide screens when
    /// their flag is set, else 1.
    static float ScreenFactor(float d, bool narrow, bool wide);

private:
    // Counts shows and hides, so a hide that a later show or hide overtook does not end the panel.
    int motionSerial = 0;
};

}  // namespace hamfall
