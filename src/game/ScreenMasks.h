#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace hamfall {

class Tween;

/// The screen masks: the black wipe of day starts and scene loads, and the dimming masks behind
/// panels (one shared by nested panels and counted, one darker behind confirm panels). Lives on
/// the game manager's object, so its wipes survive scene loads; its delayed actions run on that
/// object's Tween, in one queue with the manager's own.
class ScreenMasks : public engine::Component {
public:
    void Awake() override;

    /// Takes the dimming mask (shared by nested panels, counted).
    void ShowMask();
    /// Releases the dimming mask; when the last holder is gone and the mask has faded (or at
    /// once when no one held it) `restore` runs, unless a panel took the mask again meanwhile.
    void HideMask(std::function<void()> restore);
    /// A second, darker dimming mask at depth `zPos` (behind confirm panels).
    void DisplaySecondaryMask(float zPos);
    void HideSecondaryMask();
    /// A new black mask that closes over `seconds` of real time (none without a template).
    void ShowBlackMask(float seconds);
    /// Wipes the black mask away, then calls back; without a black mask calls back at once.
    void HideBlackMask(std::function<void()> callback);
    /// No mask holders.
    void ResetMaskCounter() { maskCounter = 0; }
    /// The dimming masks went with the last scene: none shown, none held.
    void ForgetDimMasks();

    const engine::Template* GetMask() const { return mask; }
    const engine::Template* GetBlackMask() const { return blackMask; }
    bool IsMaskOnScreen() const { return isMaskOnScreen; }
    const std::vector<std::string>& GetCutoffTextureNames() const { return cutoffTextureNames; }
    int GetMaskCounter() const { return maskCounter; }
    const engine::Handle<engine::GameObject>& GetTheMask() const { return theMask; }
    const engine::Handle<engine::GameObject>& GetTheSecondMask() const { return theSecondMask; }
    const engine::Handle<engine::GameObject>& GetTheBlackMask() const { return theBlackMask; }

    /// The wipe pattern for a random number r from 0 to 1: RoundToInt(r × 10) modulo `count`.
    static int WipePatternIndex(float r, int count);

    static constexpr float kBlackMaskZ = -350;
    static constexpr float kDimMaskZ = -250;
    static constexpr float kDimFade = 0.5f;
    static constexpr float kSceneWipe = 1.3f;

    void ReportFields(engine::Fields& f) const override;

private:
    /// A new black mask at the centre, transparent, with a fresh pattern, kept across loads.
    engine::GameObject* CreateBlackMask();
    /// A new dimming mask at the centre, parented to it, at depth z, transparent.
    engine::GameObject* CreateDimMask(float z) const;
    Tween* OwnTween();

    /// The dimming mask behind panels (a setting).
    const engine::Template* mask = nullptr;
    /// The black wipe of day transitions and scene loads (a setting).
    const engine::Template* blackMask = nullptr;
    bool isMaskOnScreen = false;
    /// The wipe patterns' resource names (a setting).
    std::vector<std::string> cutoffTextureNames;
    int maskCounter = 0;
    engine::Handle<engine::GameObject> theMask;
    engine::Handle<engine::GameObject> theSecondMask;
    engine::Handle<engine::GameObject> theBlackMask;
};

}  // namespace hamfall
