#include "app/autoplay/Gestures.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "ui/BasicButton.h"

#include "engine/Time.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hamfall {

namespace {

// Its own finger, far from those a person's first touches get.
constexpr int kFinger = 7;
// Steps after the first of a tap and of a pull; each follows a pause.
constexpr int kTapPauses = 1;
constexpr int kPullPauses = 3;

// The decision's frame ends before the first step; each step then takes its frame and its
// pause; the last touch reaches the game at the start of the next frame.
int FramesOf(int pauses, float frameTime) { return 2 + pauses * (1 + Gestures::PauseFrames(frameTime)); }

float LatenessOf(int pauses, float frameTime) {
    const int frames = FramesOf(pauses, frameTime);
    const int tuned = FramesOf(pauses, Gestures::kTunedFrameTime);
    // At the tuned rate exactly nothing, so those runs play as they were tuned.
    if (frames <= tuned && frameTime <= Gestures::kTunedFrameTime) return 0;
    return std::max(0.0f,
                    static_cast<float>(frames) * frameTime - static_cast<float>(tuned) * Gestures::kTunedFrameTime);
}

bool TakesClicks(const engine::GameObject* o) {
    const BasicButton* b = o ? o->GetComponent<BasicButton>() : nullptr;
    return b && b->buttonEnabled;
}

}  // namespace

int Gestures::PauseFrames(float frameTime, float pause) {
    if (!(frameTime > 0)) return 0;
    return std::max(0, static_cast<int>(std::lround(pause / frameTime)));
}

int Gestures::PullFrames(float frameTime) { return FramesOf(kPullPauses, frameTime); }
int Gestures::TapFrames(float frameTime) { return FramesOf(kTapPauses, frameTime); }
float Gestures::PullLateness(float frameTime) { return LatenessOf(kPullPauses, frameTime); }
float Gestures::TapLateness(float frameTime) { return LatenessOf(kTapPauses, frameTime); }

engine::GameObject* Gestures::FindActive(const std::string& name) {
    engine::GameObject* o = engine::GameObject::Find(name);
    if (!o) o = engine::GameObject::Find(name + "(Clone)");
    return o && o->ActiveInHierarchy() ? o : nullptr;
}

void Gestures::Run() {
    if (steps.empty()) return;
    if (waitFrames > 0) {
        --waitFrames;
        return;
    }
    const Step step = steps.front();
    steps.pop_front();
    const engine::Vector2 screen = engine::InputScript::WorldToScreen(step.at);
    switch (step.phase) {
        case Step::Phase::DOWN:
            engine::Input::QueueFingerDown(kFinger, screen);
            break;
        case Step::Phase::MOVE:
            engine::Input::QueueFingerMove(kFinger, screen);
            break;
        case Step::Phase::UP:
            engine::Input::QueueFingerUp(kFinger, screen);
            break;
    }
    if (!steps.empty()) waitFrames = PauseFrames(engine::Time::UnscaledDeltaTime(), steps.front().pause);
}

void Gestures::Tap(engine::Vector3 at, std::string action) {
    steps.push_back({0, Step::Phase::DOWN, at});
    steps.push_back({kPauseSeconds, Step::Phase::UP, at});
    waitFrames = 0;
    ++taps;
    lastAction = std::move(action);
}

bool Gestures::TapObject(const std::string& name) {
    engine::GameObject* o = FindActive(name);
    if (!TakesClicks(o)) return false;
    Tap(o->GetTransform().Position(), "tap " + name);
    return true;
}

void Gestures::Pull(engine::Vector3 start, engine::Vector3 end, std::string action, float stepPause) {
    const engine::Vector3 middle{(start.x + end.x) / 2, (start.y + end.y) / 2, 0};
    steps.push_back({0, Step::Phase::DOWN, start});
    steps.push_back({stepPause, Step::Phase::MOVE, middle});
    steps.push_back({stepPause, Step::Phase::MOVE, end});
    steps.push_back({stepPause, Step::Phase::UP, end});
    waitFrames = 0;
    lastAction = std::move(action);
}

}  // namespace hamfall
