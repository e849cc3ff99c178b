#include "app/autoplay/Gestures.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/InputScript.h"
#include "ui/BasicButton.h"

#include <utility>

namespace hamfall {

namespace {

// Its own finger, far from those a person's first touches get.
constexpr int kFinger = 7;

bool TakesClicks(const engine::GameObject* o) {
    const BasicButton* b = o ? o->GetComponent<BasicButton>() : nullptr;
    return b && b->buttonEnabled;
}

}  // namespace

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
    if (!steps.empty()) waitFrames = steps.front().frames;
}

void Gestures::Tap(engine::Vector3 at, std::string action) {
    steps.push_back({0, Step::Phase::DOWN, at});
    steps.push_back({2, Step::Phase::UP, at});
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

void Gestures::Pull(engine::Vector3 start, engine::Vector3 end, std::string action, int stepFrames) {
    const engine::Vector3 middle{(start.x + end.x) / 2, (start.y + end.y) / 2, 0};
    steps.push_back({0, Step::Phase::DOWN, start});
    steps.push_back({stepFrames, Step::Phase::MOVE, middle});
    steps.push_back({stepFrames, Step::Phase::MOVE, end});
    steps.push_back({stepFrames, Step::Phase::UP, end});
    waitFrames = 0;
    lastAction = std::move(action);
}

}  // namespace hamfall
