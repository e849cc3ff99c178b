/*
 * Drives a child hand sprite through its alpha and its Loop mover. `Awake` creates the child
 * hidden and still, `SetupHand` gives it a pose and the two ends of its nudge, and `StartPointing`
 * makes it visible and moving. `Update` then blinks it if a cycle was set. The child is reached
 * through handles, so without a template or after its removal the methods skip the drawing and
 * only keep their state.
 */
#include "ui/PointingHand.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Sprite.h"
#include "engine/Time.h"
#include "game/Loop.h"

namespace hamfall {

namespace {

struct HandPose {
    float angle;
    float x, y;
    float dx, dy;
    float sx, sy;
};

// The hand art points to the lower left; the others are that turned or mirrored.
const HandPose* PoseFor(HandDirections d) {
    // In the order of HandPose: TL turns the hand by -90, places it at (125, -125) and nudges it
    // by (-50, 60), so it swings as far as (75, -65).
    static const HandPose kTL{-90, 125, -125, -50, 60, 1, 1};
    static const HandPose kTR{-90, -125, -125, 50, 60, 1, -1};
    static const HandPose kBR{0, -125, 125, 50, -60, -1, 1};
    static const HandPose kBL{0, 125, 125, -50, -60, 1, 1};
    switch (d) {
        case HandDirections::TL:
            return &kTL;
        case HandDirections::TR:
            return &kTR;
        case HandDirections::BR:
            return &kBR;
        case HandDirections::BL:
            return &kBL;
    }
    return nullptr;
}

}  // namespace

void PointingHand::Awake() {
    _timeAtCurrentFrame = _timeAtLastFrame = engine::Time::RealtimeSinceStartup();
    deltaTime = 0;
    if (!handObject) {
        engine::Log::Error("PointingHand '" + Name() + "' has no hand sprite template; it shows nothing");
    } else if (engine::GameObject* h =
                   engine::Instantiate(handObject, GetTransform().Position(), {0, 0, 0}, &GetTransform())) {
        hand = h;
        // The mover stays off until `StartPointing`, so the hidden hand does not run its nudge.
        if (Loop* loop = HandLoop()) loop->SetEnabled(false);
        engine::Vector3 p = h->GetTransform().LocalPosition();
        p.z = -10;
        h->GetTransform().SetLocalPosition(p);
        handSprite = h->GetComponentInChildren<engine::Sprite>(true);
        SetHandAlpha(0);
    }
    // Has to follow the creation of the hand, since `SetupHand` only stores the direction when
    // there is none.
    SetupHand(handDirection);
    isPointing = false;
    hasShowHideCycle = false;
}

Loop* PointingHand::HandLoop() const {
    engine::GameObject* h = hand.Get();
    return h ? h->GetComponent<Loop>() : nullptr;
}

void PointingHand::SetHandAlpha(float alpha) {
    if (engine::Sprite* s = handSprite.Get()) {
        engine::Color c = s->GetColor();
        c.a = alpha;
        s->SetColor(c);
    }
}

void PointingHand::SetupHand(HandDirections hDir) {
    handDirection = hDir;
    engine::GameObject* h = hand.Get();
    if (!h) return;
    engine::Transform& t = h->GetTransform();
    const engine::Vector3 scale = t.LocalScale();
    const HandPose* pose = PoseFor(hDir);
    if (!pose) {
        t.SetLocalScale(scale);
        return;
    }
    t.SetEulerAngles({0, 0, pose->angle});
    const engine::Vector3 at{pose->x, pose->y, 0};
    t.SetLocalPosition(at);
    // The mover takes both ends as positions, not an offset, so the nudge is added to the resting
    // place.
    if (Loop* loop = HandLoop()) loop->Initialize(true, true, 1, at, at + engine::Vector3{pose->dx, pose->dy, 0});
    // A factor of -1 mirrors the art on that axis; the depth scale stays as it was.
    t.SetLocalScale({pose->sx, pose->sy, scale.z});
}

void PointingHand::StartTheAction(float delay) {
    if (delay > 0) {
        delayToStart = delay;
        StartCoroutine(DelayedStart(delay));
    } else {
        StartPointing();
    }
}

engine::Routine PointingHand::DelayedStart(float delay) {
    // Game time: a hand asked for during a pause waits until play goes on.
    co_await engine::WaitForSeconds(delay);
    StartPointing();
}

// Both limits count from a `pointingTime` of 0, which `StartPointing` sets. With 2 s shown and 1 s
// hidden, the hand goes out just after 2 and comes back just after 3; the next limits are then
// about 5 and 6.
void PointingHand::SetupShowHideCycle(float sDuration, float hDuration) {
    hasShowHideCycle = true;
    timeToShow = sDuration + hDuration;
    timeToHide = sDuration;
    shownDuration = sDuration;
    hiddenDuration = hDuration;
}

void PointingHand::StartPointing() {
    SetHandAlpha(1);
    if (Loop* loop = HandLoop()) loop->SetEnabled(true);
    isPointing = true;
    pointingTime = 0;
}

void PointingHand::StopPointing() {
    SetHandAlpha(0);
    isPointing = false;
    if (Loop* loop = HandLoop()) loop->SetEnabled(false);
}

void PointingHand::Update() {
    // The clock is read before the early return, so time spent not pointing never lands in
    // `pointingTime` as one large step.
    _timeAtCurrentFrame = engine::Time::RealtimeSinceStartup();
    deltaTime = _timeAtCurrentFrame - _timeAtLastFrame;
    _timeAtLastFrame = _timeAtCurrentFrame;
    if (!isPointing || !hasShowHideCycle) return;
    pointingTime += deltaTime;
    // Hiding is checked before showing: a long frame that passes both limits leaves the hand
    // visible. Each new limit counts from the current time, so a late frame shifts the later
    // blinks too.
    if (timeToHide < pointingTime) {
        timeToHide = pointingTime + hiddenDuration + shownDuration;
        SetHandAlpha(0);
    }
    if (pointingTime > timeToShow) {
        timeToShow = pointingTime + hiddenDuration + shownDuration;
        SetHandAlpha(1);
    }
}

void PointingHand::OnDestroy() { StopPointing(); }

void PointingHand::ReportFields(engine::Fields& f) const {
    f("handDirection", handDirection)("hand", hand)("delayToStart", delayToStart)("isPointing", isPointing)(
        "pointingTime", pointingTime)("timeToShow", timeToShow)("timeToHide", timeToHide)(
        "shownDuration", shownDuration)("hiddenDuration", hiddenDuration)("hasShowHideCycle", hasShowHideCycle);
}

}  // namespace hamfall
