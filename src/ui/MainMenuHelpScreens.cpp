/*
 * Runs a strip of help pages that is moved by dragging or by two arrow buttons, with a row of dots
 * marking the page. `Awake` hides the menu's buttons, clones the dots from the first one and
 * builds the arrows. `Update` follows one finger at a time, and both the finger's lift and its
 * loss end in `EndDrag`. Drags and arrow taps meet in `currentItem`: it is changed first, then
 * `SnapToCurrentPage` moves the strip and `ShowCurrentPage` redraws dots and arrows from it.
 */
#include "ui/MainMenuHelpScreens.h"

#include "combat/TouchManager.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteCollection.h"
#include "engine/Time.h"
#include "ui/BasicButton.h"
#include "ui/ButtonOK.h"
#include "ui/GenericButton.h"
#include "ui/PanelManager.h"
#include "util/Tween.h"

#include <algorithm>
#include <cmath>

namespace hamfall {

namespace {

constexpr const char* kArrowImage = "button_round_blue";
constexpr const char* kArrowPressedImage = "button_round_blue_pressed";

}  // namespace

void MainMenuHelpScreens::Awake() {
    PanelsBase::Awake();
    animSpeed = 0.5f;
    visibleDestPos = {0, 0, -270};
    hiddenDestPos = {0, -1100, -270};
    scaleToVisible = {1, 1, 1};
    // Flattens as it leaves.
    scaleToHidden = {1, 0.1f, 0.1f};
    // The callback holds a handle, not `this`, so a press that comes after the panel is gone does
    // nothing.
    engine::Handle<MainMenuHelpScreens> self(this);
    if (ButtonOK* ok = okButton.Get()) {
        ok->SetCallback([self] {
            if (MainMenuHelpScreens* p = self.Get()) p->Dismiss();
        });
    } else {
        engine::Log::Error("MainMenuHelpScreens '" + Name() + "' has no OK button");
    }

    currentItem = 0;
    fingerId = -1;
    inTouch = false;
    // Both times start equal, so the first `deltaTime` counts from here and not from zero.
    _timeAtCurrentFrame = _timeAtLastFrame = engine::Time::RealtimeSinceStartup();
    if (engine::GameObject* c = content.Get()) {
        contentPositionAtTouchEnd = targetPos = c->GetTransform().LocalPosition();
    } else {
        engine::Log::Error("MainMenuHelpScreens '" + Name() + "' has no page strip");
    }

    // The handle is kept because `Dismiss` needs it to show the same object again.
    if (engine::GameObject* holder = engine::GameObject::FindWithTag("menubuttonholder")) {
        buttonGroup = holder;
        holder->SetActive(false);
    }

    pagerItems.clear();
    engine::GameObject* first = pagerItem.Get();
    // Without a first dot there are no dots or arrows, but dragging still works, since `Update`
    // needs only `content`.
    if (!first) return;
    pagerItems.emplace_back(first);
    const engine::Sprite* dot = first->GetComponent<engine::Sprite>();
    engine::Transform* row = first->GetTransform().Parent();
    const engine::Vector3 at = first->GetTransform().LocalPosition();
    // Scaled before the loop, because each copy takes its scale from this dot.
    first->GetTransform().SetLocalScale({kPagerDotScale, kPagerDotScale, 1});
    for (int i = 1; i < itemNumber; ++i) {
        engine::GameObject* copy = engine::GameObject::Create(first->Name() + std::to_string(i));
        copy->GetTransform().SetParent(row, false);
        copy->GetTransform().SetLocalPosition({at.x + kPagerStep * static_cast<float>(i), at.y, at.z});
        copy->GetTransform().SetLocalScale(first->GetTransform().LocalScale());
        if (dot) copy->AddComponent<engine::Sprite>()->SetSprite(dot->Collection(), dot->SpriteId());
        pagerItems.emplace_back(copy);
    }
    normalId = BasicButton::ImageId(dot, pagerNormalImage);
    activeId = BasicButton::ImageId(dot, pagerActiveImage);
    // Centred under the pages: half the dots to the left.
    if (row) {
        // `p` is still the row's middle while the arrows are placed, and only then moves left to
        // the first dot's place. With 11 pages the row shifts by 10 / 2 × 56 = 280, and the arrows
        // stand 280 + 110 = 390 to either side of the middle.
        engine::Vector3 p = row->LocalPosition();
        // The arrows flank the row, in front of it.
        const float half = static_cast<float>(itemNumber - 1) / 2 * kPagerStep + kArrowGap;
        if (dot && !prevButton) prevButton = MakeArrow("ButtonHelpPrev", "icon_prev", {p.x - half, p.y, p.z - 1}, -1);
        if (dot && !nextButton) nextButton = MakeArrow("ButtonHelpNext", "icon_next", {p.x + half, p.y, p.z - 1}, 1);
        p.x -= static_cast<float>(itemNumber - 1) / 2 * kPagerStep;
        row->SetLocalPosition(p);
    }
    ShowCurrentPage();
}

// Builds one arrow as a child of the panel, not of the dot row, using the collection the first
// dot's sprite draws from. The sign of `step` chooses which member holds the click subscription.
GenericButton* MainMenuHelpScreens::MakeArrow(const std::string& name, const std::string& icon, engine::Vector3 at,
                                              int step) {
    const engine::Sprite* dot = pagerItem ? pagerItem->GetComponent<engine::Sprite>() : nullptr;
    engine::SpriteCollection* art = dot ? dot->Collection() : nullptr;
    auto image = [art](const std::string& n) { return art ? art->GetSpriteIdByName(n) : -1; };
    engine::GameObject* o = engine::GameObject::Create(name);
    o->GetTransform().SetParent(&GetTransform(), false);
    o->GetTransform().SetLocalPosition(at);
    o->AddComponent<engine::Sprite>()->SetSprite(art, image(kArrowImage));
    auto* button = o->AddComponent<GenericButton>();
    button->imageNormal = kArrowImage;
    button->imageSelected = kArrowPressedImage;
    engine::GameObject* mark = engine::GameObject::Create("Icon");
    mark->GetTransform().SetParent(&o->GetTransform(), false);
    mark->GetTransform().SetLocalPosition({0, 8, -1});
    mark->AddComponent<engine::Sprite>()->SetSprite(art, image(icon));
    engine::Handle<MainMenuHelpScreens> self(this);
    (step < 0 ? prevClicked : nextClicked) = button->onClick.Listen([self, step] {
        if (MainMenuHelpScreens* p = self.Get()) p->TurnPage(step);
    });
    return button;
}

void MainMenuHelpScreens::TurnPage(int step) {
    // On the first page a step of -1 clamps back to 0, equals `currentItem` and returns without
    // starting a tween.
    const int page = std::clamp(currentItem + step, 0, itemNumber - 1);
    if (page == currentItem) return;
    currentItem = page;
    SnapToCurrentPage();
    ShowCurrentPage();
}

void MainMenuHelpScreens::SnapToCurrentPage() {
    engine::GameObject* strip = content.Get();
    if (!strip) return;
    const engine::Vector3 now = strip->GetTransform().LocalPosition();
    contentPositionAtTouchEnd = now;
    // Pages lie to the right, so the strip moves left: page 3 puts it at x = -3 × 2048 = -6144.
    // Released at -4596, it has 1548 units to go and takes about 0.76 seconds.
    targetPos = {-screenWidth * static_cast<float>(currentItem), 0, -5};
    Tween* tween = Tween::GetTween(strip);
    // Remembered so that `Update` can stop this snap when a new drag begins.
    contentTween = tween;
    // One page width per second.
    tween->ChangeLocalPosition(now, targetPos, std::abs(now.x - targetPos.x) / 2048.0f, true, -1);
}

void MainMenuHelpScreens::ShowCurrentPage() {
    for (int i = 0; i < static_cast<int>(pagerItems.size()); ++i)
        if (engine::GameObject* o = pagerItems[i].Get())
            if (engine::Sprite* s = o->GetComponent<engine::Sprite>())
                s->SetSpriteId(i == currentItem ? activeId : normalId);
    // The fade covers the arrow's child sprites too, so the icon dims together with its button.
    auto showArrow = [](GenericButton* arrow, bool can) {
        if (!arrow) return;
        arrow->buttonEnabled = can;
        for (engine::Sprite* s : arrow->GetGameObject().GetComponentsInChildren<engine::Sprite>(true)) {
            engine::Color c = s->GetColor();
            c.a = can ? 1 : kArrowOffAlpha;
            s->SetColor(c);
        }
    };
    showArrow(prevButton.Get(), currentItem > 0);
    showArrow(nextButton.Get(), currentItem < itemNumber - 1);
}

void MainMenuHelpScreens::Update() {
    _timeAtCurrentFrame = engine::Time::RealtimeSinceStartup();
    deltaTime = _timeAtCurrentFrame - _timeAtLastFrame;
    _timeAtLastFrame = _timeAtCurrentFrame;

    TouchManager* tracker = TouchManager::GetInstance();
    engine::GameObject* strip = content.Get();
    if (!tracker || !strip) return;
    // A finger the tracker dropped without a lift would leave the strip stuck to nothing.
    if (fingerId != -1 && inTouch && !tracker->IsTracked(fingerId)) {
        // The last position seen stands in for the lift, so a long enough swipe still turns the
        // page.
        EndDrag(touchCurrentPos);
        return;
    }
    // Asked again each frame until a finger is free; -1 means none.
    if (fingerId == -1) fingerId = tracker->GetGlobalFingerId();
    if (fingerId == -1) return;

    // Runs once per drag, on its first frame, to hook the release and note where finger and strip
    // started.
    if (!inTouch) {
        engine::Handle<MainMenuHelpScreens> self(this);
        tracker->SetCallbackForTracker(fingerId, [self](const engine::Touch& last) {
            if (MainMenuHelpScreens* p = self.Get()) p->OnRelease(last);
        });
        touchStartPos = TouchManager::HitRay(tracker->GetTouchForFingerId(fingerId).position).origin;
        touchCurrentPos = touchStartPos;
        contentPositionAtTouchStart = strip->GetTransform().LocalPosition();
        inTouch = true;
        // A new drag stops a running snap where it is.
        if (Tween* t = contentTween.Get()) t->StopAllCoroutines();
        contentTween.Reset();
    }
    touchCurrentPos = TouchManager::HitRay(tracker->GetTouchForFingerId(fingerId).position).origin;
    engine::Vector3 p = strip->GetTransform().LocalPosition();
    // Measured from the start of the drag, not added up frame by frame, so no error builds up. A
    // strip that started at -2048 with the finger now 300 units to the left goes to -2348.
    p.x = contentPositionAtTouchStart.x - (touchStartPos.x - touchCurrentPos.x);
    strip->GetTransform().SetLocalPosition(p);
}

void MainMenuHelpScreens::OnRelease(const engine::Touch& touch) {
    EndDrag(TouchManager::HitRay(touch.position).origin);
}

void MainMenuHelpScreens::EndDrag(engine::Vector3 endPos) {
    touchEndPos = endPos;
    // Positive when the finger moved left, which leads to the next page. Exactly 150 units turns
    // nothing.
    const float s = touchStartPos.x - touchEndPos.x;
    if (s > kSwipeThreshold && currentItem < itemNumber - 1) {
        ++currentItem;
    } else if (s < -kSwipeThreshold && currentItem > 0) {
        --currentItem;
    }
    // Also runs when the page stays the same, bringing a short drag, or a swipe past either end,
    // back into place.
    SnapToCurrentPage();
    // Cleared so that the next `Update` looks for a new finger.
    fingerId = -1;
    inTouch = false;
    ShowCurrentPage();
}

void MainMenuHelpScreens::Dismiss() {
    // The buttons come back even when there is no panel manager to close the panel.
    if (engine::GameObject* holder = buttonGroup.Get()) holder->SetActive(true);
    if (PanelManager* pm = PanelManager::GetInstance()) pm->RemovePanel();
}

void MainMenuHelpScreens::ReportFields(engine::Fields& f) const {
    f("itemNumber", itemNumber)("screenWidth", screenWidth)("currentItem", currentItem)("normalId", normalId)(
        "activeId", activeId)("fingerId", fingerId)("inTouch", inTouch)("touchStartPos", touchStartPos)(
        "touchEndPos", touchEndPos)("targetPos", targetPos)("pagers", static_cast<int>(pagerItems.size()));
}

}  // namespace hamfall
