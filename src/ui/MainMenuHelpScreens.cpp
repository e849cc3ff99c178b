/*
 * Runs a strip of help pages that follows one finger and snaps to a page on release. Awake hides
 * the menu's buttons and builds the row of dots. Update claims a finger from the TouchManager,
 * registers a release callback for it and moves the strip while it is held. The drag ends in
 * EndDrag, reached through OnRelease or from Update when the tracker has lost the finger; it picks
 * the page, starts the tween and frees the finger for the next drag. Dismiss brings the menu's
 * buttons back before the panel is removed.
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
#include "ui/PanelManager.h"
#include "util/Tween.h"

#include <cmath>

namespace hamfall {

void MainMenuHelpScreens::Awake() {
    PanelsBase::Awake();
    animSpeed = 0.5f;
    visibleDestPos = {0, 0, -270};
    hiddenDestPos = {0, -1100, -270};
    scaleToVisible = {1, 1, 1};
    // Flattens as it leaves.
    scaleToHidden = {1, 0.1f, 0.1f};
    // The callback captures a handle rather than `this`, so a press that arrives after the panel
    // is gone finds null and does nothing.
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
    // Both stamps start equal, so the first deltaTime counts from here and not from zero.
    _timeAtCurrentFrame = _timeAtLastFrame = engine::Time::RealtimeSinceStartup();
    if (engine::GameObject* c = content.Get()) {
        contentPositionAtTouchEnd = targetPos = c->GetTransform().LocalPosition();
    } else {
        engine::Log::Error("MainMenuHelpScreens '" + Name() + "' has no page strip");
    }

    if (engine::GameObject* holder = engine::GameObject::FindWithTag("menubuttonholder")) {
        // Kept so that Dismiss can switch the same object on again.
        buttonGroup = holder;
        holder->SetActive(false);
    }

    pagerItems.clear();
    engine::GameObject* first = pagerItem.Get();
    // Without a first dot there is nothing to copy; pagerItems stays empty and ShowCurrentPage
    // loops over nothing, while the strip can still be dragged.
    if (!first) return;
    pagerItems.emplace_back(first);
    const engine::Sprite* dot = first->GetComponent<engine::Sprite>();
    engine::Transform* row = first->GetTransform().Parent();
    const engine::Vector3 at = first->GetTransform().LocalPosition();
    for (int i = 1; i < itemNumber; ++i) {
        engine::GameObject* copy = engine::GameObject::Create(first->Name() + std::to_string(i));
        copy->GetTransform().SetParent(row, false);
        // Placed from the first dot, not from the previous one: with a step of 20, dot 3 lies 60
        // to its right.
        copy->GetTransform().SetLocalPosition({at.x + kPagerStep * static_cast<float>(i), at.y, at.z});
        copy->GetTransform().SetLocalScale(first->GetTransform().LocalScale());
        if (dot) copy->AddComponent<engine::Sprite>()->SetSprite(dot->Collection(), dot->SpriteId());
        pagerItems.emplace_back(copy);
    }
    normalId = BasicButton::ImageId(dot, pagerNormalImage);
    activeId = BasicButton::ImageId(dot, pagerActiveImage);
    // Centred under the pages: half the dots to the left.
    if (row) {
        engine::Vector3 p = row->LocalPosition();
        // Integer division: 11 dots give 5 steps, so the row moves 100 to the left and the sixth
        // dot lands where the first one was.
        p.x -= static_cast<float>(itemNumber / 2) * kPagerStep;
        row->SetLocalPosition(p);
    }
    ShowCurrentPage();
}

// Sets the image of every dot from its index, so it needs no record of which dot was lit before.
void MainMenuHelpScreens::ShowCurrentPage() {
    for (int i = 0; i < static_cast<int>(pagerItems.size()); ++i)
        if (engine::GameObject* o = pagerItems[i].Get())
            if (engine::Sprite* s = o->GetComponent<engine::Sprite>())
                s->SetSpriteId(i == currentItem ? activeId : normalId);
}

void MainMenuHelpScreens::Update() {
    // Taken before the early returns below, so deltaTime spans one update even while no finger is
    // down.
    _timeAtCurrentFrame = engine::Time::RealtimeSinceStartup();
    deltaTime = _timeAtCurrentFrame - _timeAtLastFrame;
    _timeAtLastFrame = _timeAtCurrentFrame;

    TouchManager* tracker = TouchManager::GetInstance();
    engine::GameObject* strip = content.Get();
    if (!tracker || !strip) return;
    // A finger the tracker dropped without a lift would leave the strip stuck to nothing.
    if (fingerId != -1 && inTouch && !tracker->IsTracked(fingerId)) {
        EndDrag(touchCurrentPos);
        return;
    }
    // A claimed finger is kept until EndDrag sets the id back to -1, so a second finger can't take
    // over the strip in the middle of a drag.
    if (fingerId == -1) fingerId = tracker->GetGlobalFingerId();
    if (fingerId == -1) return;

    // The first update of a drag records where the finger and the strip start; later updates
    // measure from these two points.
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
    // Worked out from the start of the drag, so no error builds up between frames. With the strip
    // at -2048 and the finger going from 300 to 100, x becomes -2048 - 200 = -2248.
    p.x = contentPositionAtTouchStart.x - (touchStartPos.x - touchCurrentPos.x);
    strip->GetTransform().SetLocalPosition(p);
}

void MainMenuHelpScreens::OnRelease(const engine::Touch& touch) {
    EndDrag(TouchManager::HitRay(touch.position).origin);
}

// A positive s means the finger went left, towards the next page. From page 1, 300 to 100 gives s
// = 200, above 150, so page 2 is chosen and the strip heads for -4096. A swipe of exactly 150, or
// one past the first or last page, leaves currentItem alone and the strip slides back to its page.
void MainMenuHelpScreens::EndDrag(engine::Vector3 endPos) {
    touchEndPos = endPos;
    const float s = touchStartPos.x - touchEndPos.x;
    if (s > kSwipeThreshold && currentItem < itemNumber - 1) {
        ++currentItem;
    } else if (s < -kSwipeThreshold && currentItem > 0) {
        --currentItem;
    }
    if (engine::GameObject* strip = content.Get()) {
        const engine::Vector3 now = strip->GetTransform().LocalPosition();
        contentPositionAtTouchEnd = now;
        targetPos = {-screenWidth * static_cast<float>(currentItem), 0, -5};
        Tween* tween = Tween::GetTween(strip);
        // Remembered so that a new drag can stop this snap; otherwise the tween and the finger
        // would both move the strip.
        contentTween = tween;
        // One page width per second.
        tween->ChangeLocalPosition(now, targetPos, std::abs(now.x - targetPos.x) / 2048.0f, true, -1);
    }
    // Done even when the strip is gone, so that the panel never keeps a finger that has been
    // released.
    fingerId = -1;
    inTouch = false;
    ShowCurrentPage();
}

void MainMenuHelpScreens::Dismiss() {
    if (engine::GameObject* holder = buttonGroup.Get()) holder->SetActive(true);
    if (PanelManager* pm = PanelManager::GetInstance()) pm->RemovePanel();
}

void MainMenuHelpScreens::ReportFields(engine::Fields& f) const {
    f("itemNumber", itemNumber)("screenWidth", screenWidth)("currentItem", currentItem)("normalId", normalId)(
        "activeId", activeId)("fingerId", fingerId)("inTouch", inTouch)("touchStartPos", touchStartPos)(
        "touchEndPos", touchEndPos)("targetPos", targetPos)("pagers", static_cast<int>(pagerItems.size()));
}

}  // namespace hamfall
