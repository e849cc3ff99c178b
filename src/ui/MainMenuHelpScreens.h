#pragma once

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/Vector3.h"
#include "ui/PanelsBase.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace hamfall {

class ButtonOK;
class GenericButton;
class Tween;

/// The paged help of the main menu. The pages lie side by side in `content`; a free finger
/// (one that landed on no control) drags the strip one to one, and on release a swipe of
/// more than 150 units turns one page and the strip snaps to the page at one page width per
/// second of real time. Dots under the pages show where the player is, and the arrows on either
/// side of them turn one page back or on (faded, taking no taps, at the first and last page).
class MainMenuHelpScreens : public PanelsBase {
public:
    /// A swipe must be longer than this to turn the page.
    static constexpr float kSwipeThreshold = 150;
    /// Distance between two pager dots.
    static constexpr float kPagerStep = 56;
    /// The dots' scale, large enough to read on a small screen.
    static constexpr float kPagerDotScale = 2.6f;
    /// The arrows stand this far beyond the outer dots.
    static constexpr float kArrowGap = 110;
    /// How an arrow that cannot turn further is drawn.
    static constexpr float kArrowOffAlpha = 0.35f;

    /// The close button; its action is `Dismiss`.
    engine::Handle<ButtonOK> okButton;
    int itemNumber = 11;
    /// Page i lies at x = i × `screenWidth` inside `content`.
    float screenWidth = 2048;
    /// The strip of pages.
    engine::Handle<engine::GameObject> content;
    /// The first pager dot; the others are made beside it.
    engine::Handle<engine::GameObject> pagerItem;
    std::vector<engine::Handle<engine::GameObject>> pagerItems;
    /// The dot images of the other pages and of the current one (the "ui" art's page dots).
    std::string pagerNormalImage = "page_dot_off";
    std::string pagerActiveImage = "page_dot_on";
    int normalId = -1;
    int activeId = -1;
    int currentItem = 0;
    float _timeAtCurrentFrame = 0;
    float _timeAtLastFrame = 0;
    float deltaTime = 0;
    int fingerId = -1;
    engine::Vector3 touchStartPos;
    engine::Vector3 touchEndPos;
    engine::Vector3 touchCurrentPos;
    bool inTouch = false;
    engine::Vector3 contentPositionAtTouchStart;
    engine::Vector3 contentPositionAtTouchEnd;
    engine::Vector3 targetPos;
    /// The main menu's buttons (tag "menubuttonholder"), hidden while the help is up.
    engine::Handle<engine::GameObject> buttonGroup;
    /// The strip's tween while it snaps.
    engine::Handle<Tween> contentTween;

    /// The arrows: previous and next page.
    engine::Handle<GenericButton> prevButton;
    engine::Handle<GenericButton> nextButton;

    /// The OK button's action: brings the menu's buttons back and closes the panel.
    void Dismiss();
    /// Turns `step` pages (-1 back, 1 on) within the pages, snapping the strip there.
    void TurnPage(int step);

    void Awake() override;
    void Update() override;
    void ReportFields(engine::Fields& f) const override;

private:
    void OnRelease(const engine::Touch& touch);
    void EndDrag(engine::Vector3 endPos);
    void ShowCurrentPage();
    void SnapToCurrentPage();
    GenericButton* MakeArrow(const std::string& name, const std::string& icon, engine::Vector3 at, int step);
    engine::Subscription prevClicked;
    engine::Subscription nextClicked;
};

}  // namespace hamfall
