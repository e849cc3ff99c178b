/*
 * Moves the object it sits on upwards by the real time measured between fixed steps and sends it
 * back to the bottom once it has passed the end. Start has to run first: it sets the position and
 * time stamps the steps build on.
 */
#include "game/EndScroller.h"

#include "engine/Fields.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"

namespace hamfall {

void EndScroller::Start() {
    engine::Transform& t = GetTransform();
    engine::Vector3 p = t.LocalPosition();
    p.y = kStartY;
    t.SetLocalPosition(p);
    // Both stamps start equal; left at 0, the first step would jump by all the time since
    // start-up.
    _timeAtCurrentFrame = _timeAtLastFrame = engine::Time::RealtimeSinceStartup();
    deltaTime = 0;
    if (GameManager* gm = GameManager::GetInstance())
        gm->HideBlackMask([] {
            if (GameManager* live = GameManager::GetInstance()) live->SetState(GameState::PLAYING);
        });
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound("AMBIENT_CRICKETS", true);
}

void EndScroller::FixedUpdate() {
    _timeAtCurrentFrame = engine::Time::RealtimeSinceStartup();
    deltaTime = _timeAtCurrentFrame - _timeAtLastFrame;
    _timeAtLastFrame = _timeAtCurrentFrame;
    engine::Transform& t = GetTransform();
    engine::Vector3 p = t.LocalPosition();
    p.y += kSpeed * deltaTime;
    // One roll covers 6968 units, about 63 seconds at 110 a second.
    if (p.y > kEndY) p.y = kStartY;
    t.SetLocalPosition(p);
}

void EndScroller::ReportFields(engine::Fields& f) const {
    f("_timeAtCurrentFrame", _timeAtCurrentFrame)("_timeAtLastFrame", _timeAtLastFrame)("deltaTime", deltaTime);
}

}  // namespace hamfall
