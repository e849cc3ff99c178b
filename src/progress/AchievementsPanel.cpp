/*
 * Runs a scrolling list of achievements on a small set of reused rows. Awake fits the row count,
 * close button, frame and footer to the screen; Start copies the achievements, creates one row
 * more than is visible and works out the scroll range. Update turns the finger's movement or the
 * remaining glide into a distance for Scroll, which moves the rows, refills those that change ends
 * and fades them at the bottom. maxSpeed carries the movement from frame to frame, and
 * topItemIndex ties the rows to the achievements.
 */
#include "progress/AchievementsPanel.h"

#include "engine/Camera.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Mathf.h"
#include "engine/Resources.h"
#include "engine/SlicedSprite.h"
#include "engine/Time.h"
#include "progress/AchievementItem.h"
#include "progress/AchievementManager.h"
#include "ui/PanelManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace hamfall {

namespace {

// The close button's half height and the room between it and the list's lower edge.
constexpr float kButtonHalfHeight = 78;
constexpr float kButtonClearance = 10;
// Room under the close button's centre that the frame keeps (the button sits on its rim).
constexpr float kFrameBelowButton = 58;
// The scroll thumb never shrinks below this.
constexpr float kMinThumbHeight = 60;

// Lets drags be measured in scene units. Without a main camera the raw screen coordinates are
// used.
engine::Vector3 ScenePoint(engine::Vector2 screen) {
    if (const engine::Camera* camera = engine::Camera::Main()) return camera->ScreenPointToRay(screen).origin;
    return {screen.x, screen.y, 0};
}

}  // namespace

void AchievementsPanel::Awake() {
    PanelsBase::Awake();
    const float r = PanelManager::SizeRatio();
    animSpeed = 0.5f;
    visibleDestPos = {0, r * 512, -260};
    hiddenDestPos = {0, -768, -260};
    scaleToVisible = {1, 1, 1};
    scaleToHidden = {0.1f, 0.1f, 0.1f};
    // A shorter screen shows fewer rows rather than smaller ones.
    if (r < 1) visibleItems = static_cast<int>(std::floor(r * static_cast<float>(visibleItems)));

    // Has to follow the cut in the row count, because ViewportBottom() depends on it.
    if (engine::GameObject* close = button2.Get()) {
        // Under the list's lower edge, so it never stands over a row.
        engine::Vector3 p = close->GetTransform().LocalPosition();
        // The button's centre ends up 10 + 78 = 88 below the list. The list's y is used directly,
        // so the button's parent and the row holder must line up vertically.
        p.y = ViewportBottom() - kButtonClearance - kButtonHalfHeight;
        close->GetTransform().SetLocalPosition(p);
        if (engine::SlicedSprite* f = frame.Get()) {
            engine::Transform& t = f->GetGameObject().GetTransform();
            engine::Vector3 at = t.LocalPosition();
            // The top edge stays and the bottom moves. With a centre of 0, a height of 1000 and a
            // new bottom at -400, the height becomes 900 and the centre 50.
            const float top = at.y + f->dimensions.y / 2;
            const float bottom = p.y - kFrameBelowButton;
            f->dimensions.y = top - bottom;
            at.y = (top + bottom) / 2;
            t.SetLocalPosition(at);
        }
        if (engine::SlicedSprite* f = footer.Get()) {
            engine::Transform& t = f->GetGameObject().GetTransform();
            // From the list's lower edge to the frame's: its top rim closes the list off.
            const float top = ViewportBottom();
            const float bottom = p.y - kFrameBelowButton;
            // With the constants above this comes to 88 + 58 = 146; max keeps it from going
            // negative should they change.
            f->dimensions.y = std::max(0.0f, top - bottom);
            engine::Vector3 at = t.LocalPosition();
            at.y = (top + bottom) / 2;
            t.SetLocalPosition(at);
        }
    } else {
        engine::Log::Error("AchievementsPanel '" + Name() + "' has no close button");
    }
}

void AchievementsPanel::Start() {
    achievements.clear();
    const int wanted = visibleItems + 2;
    if (const AchievementManager* manager = AchievementManager::GetInstance()) {
        // The rows are filled from this copy, so progress made later does not show in them.
        achievements = manager->GetAchievements();
        if (static_cast<int>(achievements.size()) < wanted)
            engine::Log::Warning("AchievementsPanel: " + std::to_string(achievements.size()) + " achievements for " +
                                 std::to_string(visibleItems) + " rows; the list scrolls from " +
                                 std::to_string(wanted) + " on");
    } else {
        engine::Log::Warning("AchievementsPanel: no achievement manager; the list is empty");
    }
    const int n = static_cast<int>(achievements.size());
    const float step = Step();

    items.clear();
    engine::GameObject* holder = itemHolder.Get();
    if (!itemTemplate || !holder)
        engine::Log::Error("AchievementsPanel '" + Name() + "' has no row template or holder");
    // The extra row is ready below the visible ones when scrolling begins. Without a template or
    // holder no rows are made.
    for (int i = 0; itemTemplate && holder && i < visibleItems + 1; ++i) {
        engine::GameObject* row = engine::Instantiate(itemTemplate, &holder->GetTransform());
        if (!row) break;
        // With five visible rows and a step of 100, the rows run from -100 to -600.
        row->GetTransform().SetLocalPosition({0, -static_cast<float>(i + 1) * step, 0});
        if (i < n) {
            // The extra row starts transparent, which matches what Scroll computes for its
            // position.
            SetupRow(row, i, i == visibleItems ? 0.0f : 1.0f);
        } else {
            // A short list leaves the spare rows out of sight; it cannot scroll them in.
            row->SetActive(false);
        }
        items.emplace_back(row);
    }

    topItemIndex = 0;
    currentScrollPos = 0;
    // Nothing glides before the first drag.
    maxSpeed = 0;
    isMouseDown = false;
    // With five visible rows and a step of 100 this is 600, the distance a row jumps when it
    // changes ends. Eight achievements then give a totalHeight of 300, and the fade runs from -500
    // down to -600.
    visibleAreaHeight = static_cast<float>(visibleItems + 1) * step;
    totalHeight = std::max(0.0f, static_cast<float>(n - visibleItems) * step);
    fadeAreaTop = step - visibleAreaHeight;
    fadeAreaBottom = fadeAreaTop - step;
    _timeAtCurrentFrame = _timeAtLastFrame = engine::Time::RealtimeSinceStartup();

    const auto reached =
        std::count_if(achievements.begin(), achievements.end(), [](const Achievement& a) { return a.IsReached(); });
    if (engine::TextLabel* count = countLabel.Get()) {
        count->SetText(CountText(static_cast<int>(reached), n));
        count->Commit();
    }
    PlaceScrollCue();
}

float AchievementsPanel::ViewportBottom() const {
    // The last visible row's centre less half its height: five rows, a step of 100 and an
    // itemHeight of 80 give -540.
    return -static_cast<float>(visibleItems) * Step() - static_cast<float>(itemHeight) / 2;
}

std::string AchievementsPanel::CountText(int reached, int total) {
    return std::to_string(reached) + " of " + std::to_string(total);
}

void AchievementsPanel::PlaceScrollCue() {
    const bool scrolls = totalHeight > 0;
    engine::SlicedSprite* track = scrollTrack.Get();
    engine::SlicedSprite* thumb = scrollThumb.Get();
    if (track) track->GetGameObject().SetActive(scrolls);
    if (thumb) thumb->GetGameObject().SetActive(scrolls);
    // Also guards the divisions below: past this point totalHeight is above 0.
    if (!scrolls || !track || !thumb) return;
    // The track runs beside the visible rows, from the first one's top to the list's lower edge.
    const float top = -Step() + static_cast<float>(itemHeight) / 2;
    const float bottom = ViewportBottom();
    const float length = top - bottom;
    engine::Transform& tt = track->GetGameObject().GetTransform();
    engine::Vector3 at = tt.LocalPosition();
    at.y = (top + bottom) / 2;
    tt.SetLocalPosition(at);
    track->dimensions.y = length;

    const float shown = static_cast<float>(visibleItems) / static_cast<float>(achievements.size());
    // With 5 of 20 achievements visible, a track of 480 gets a thumb of 120. std::clamp needs the
    // track to be no shorter than kMinThumbHeight.
    const float height = std::clamp(length * shown, kMinThumbHeight, length);
    const float along = engine::Mathf::Clamp01(currentScrollPos / totalHeight);
    engine::Transform& ht = thumb->GetGameObject().GetTransform();
    engine::Vector3 hp = ht.LocalPosition();
    // The thumb travels the track less its own height, so it stays inside at both ends. With the
    // numbers above, halfway puts its centre 60 + 180 = 240 below the top, the middle of the
    // track.
    hp.y = top - height / 2 - (length - height) * along;
    ht.SetLocalPosition(hp);
    thumb->dimensions.y = height;
}

void AchievementsPanel::SetupRow(engine::GameObject* row, int index, float alpha) const {
    AchievementItem* item = row->GetComponent<AchievementItem>();
    // Without the component or with an index outside the list, the row keeps its former content.
    if (!item || index < 0 || index >= static_cast<int>(achievements.size())) return;
    const Achievement& a = achievements[index];
    item->Setup(index, a.name, a.description, a.IsReached(), a.GetCurrentProgressInPercent());
    item->SetAlpha(alpha);
}

// Follows a single finger. With two or more down nothing changes here, so a drag under way stays
// open.
void AchievementsPanel::ReadPointer() {
    const int count = engine::Input::TouchCount();
    if (count == 1) {
        const engine::Touch touch = engine::Input::GetTouch(0);
        touchEndPos = ScenePoint(touch.position);
        if (touch.phase == engine::TouchPhase::Began) {
            // Start and end are equal at first, so a new touch moves the list by 0, which also
            // stops a glide.
            mouseDownPos = touchEndPos;
            isMouseDown = true;
        } else if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
            // A canceled finger ends the drag as a lift does, or the list would hang on it.
            isMouseDown = false;
        }
    } else if (count == 0) {
        // Every finger gone without a lift seen alone (two were down): the drag is over.
        isMouseDown = false;
    }
}

void AchievementsPanel::Update() {
    _timeAtCurrentFrame = engine::Time::RealtimeSinceStartup();
    deltaTime = _timeAtCurrentFrame - _timeAtLastFrame;
    _timeAtLastFrame = _timeAtCurrentFrame;

    ReadPointer();
    // After a lift the last movement goes on, scaled by kGlide. A finger that rests before lifting
    // has left 0 in maxSpeed, so nothing glides.
    const float a = isMouseDown ? touchEndPos.y - mouseDownPos.y : maxSpeed * kGlide;
    maxSpeed = a;
    const int n = static_cast<int>(achievements.size());
    // A positive movement takes the rows up, towards later achievements. A movement of 0 fits
    // neither case.
    const bool canMove = (a > 0 && topItemIndex + visibleItems < n) || (a < 0 && topItemIndex >= 0);
    if (!canMove) return;
    if (isMouseDown) {
        // The next frame measures from here, so no part of the drag is applied twice.
        mouseDownPos = touchEndPos;
        maxSpeed = engine::Mathf::Clamp(a, -kMaxDragSpeed, kMaxDragSpeed);
    }
    Scroll(maxSpeed);
}

// The rows move by maxSpeed, not by the argument, so the caller must have stored the same value
// there. A row changes ends at most once per call, so the movement has to stay below
// visibleAreaHeight.
void AchievementsPanel::Scroll(float a) {
    const float wanted = currentScrollPos + a;
    // At position 10, a movement of -30 is cut to -10 and the list rests at 0.
    const float reached = engine::Mathf::Clamp(wanted, 0, totalHeight);
    // At either end the list stops exactly there: the last movement is what is left to go.
    if (reached != wanted) maxSpeed = reached - currentScrollPos;
    currentScrollPos = reached;
    if (maxSpeed == 0) return;
    PlaceScrollCue();

    const int n = static_cast<int>(achievements.size());
    const float step = Step();
    for (const auto& handle : items) {
        engine::GameObject* row = handle.Get();
        if (!row) continue;
        engine::Vector3 p = row->GetTransform().LocalPosition();
        float y = p.y + maxSpeed;
        if (y > 0) {
            // Left the top: it comes in at the bottom with the next achievement.
            ++topItemIndex;
            y -= visibleAreaHeight;
            // With five visible rows, achievements 0 to 5 have rows at the start. The first row to
            // leave makes topItemIndex 1 and returns with number 6.
            if (topItemIndex + visibleItems < n) SetupRow(row, topItemIndex + visibleItems, 0);
        } else if (y < -visibleAreaHeight) {
            // Left the bottom: it comes in at the top with the previous one.
            --topItemIndex;
            y += visibleAreaHeight;
            // The returning row is now the topmost, so it takes topItemIndex itself and is opaque
            // at once.
            if (topItemIndex >= 0 && topItemIndex + visibleItems < n) SetupRow(row, topItemIndex, 1);
        }
        p.y = y;
        row->GetTransform().SetLocalPosition(p);
        AchievementItem* item = row->GetComponent<AchievementItem>();
        if (!item) continue;
        // Alpha falls from 1 at fadeAreaTop to 0 one step lower: with a step of 100 and a top of
        // -500, a row at -550 gets 0.5.
        if (y < fadeAreaTop) {
            item->SetAlpha(engine::Mathf::Clamp01((y - fadeAreaTop + step) / step));
        } else if (item->fading) {
            // Rows above the fade are set back just when they are still drawn with alpha below 1.
            item->SetAlpha(1);
        }
    }
}

// A missing label is reported as empty text and a missing thumb as not shown.
void AchievementsPanel::ReportFields(engine::Fields& f) const {
    f("visibleItems", visibleItems)("itemGap", itemGap)("itemHeight", itemHeight)("maxSpeed", maxSpeed)(
        "topItemIndex", topItemIndex)("visibleAreaHeight", visibleAreaHeight)("currentScrollPos", currentScrollPos)(
        "totalHeight", totalHeight)("fadeAreaTop", fadeAreaTop)("fadeAreaBottom", fadeAreaBottom)(
        "deltaTime", deltaTime)("mouseDownPos", mouseDownPos)("touchEndPos", touchEndPos)("isMouseDown", isMouseDown)(
        "achievements", static_cast<int>(achievements.size()))("items", items)("button2", button2)(
        "countText", countLabel.Get() ? countLabel->Text() : std::string())(
        "scrollCueShown", scrollThumb.Get() && scrollThumb->GetGameObject().ActiveSelf());
}

}  // namespace hamfall
