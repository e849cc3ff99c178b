/*
 * Moves a background's sun and fades its sprites' colour over one day by handing both jobs to
 * Tween components. StartTweening sets up the two tweens, the dusk one calls back into ChangeColor
 * as it runs, and ResetColors ends that tint before a new day. The sun, its tween and the sprites
 * are held through handles that are checked when used, so missing ones are skipped.
 */
#include "game/BackgroundBase.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Sprite.h"
#include "game/DayNumbers.h"
#include "game/GameManager.h"
#include "util/Tween.h"

namespace hamfall {

void BackgroundBase::Awake() {
    startColor = engine::Color::White();
    currentColor = engine::Color::White();
    if (engine::GameObject* sun = theSun.Get()) {
        sunSprite = sun->GetComponent<engine::Sprite>();
        sun->GetTransform().SetLocalPosition(sunStartPos);
    }
    // Without a game manager the scenery is drawn in full.
    if (const GameManager* gm = GameManager::GetInstance(); gm && !gm->IsHqEnabled()) {
        if (engine::Transform* extra = GetTransform().Find("ExtraFX")) engine::Destroy(&extra->GetGameObject());
    }
}

// Looked up on first use and then kept; null when neither a tween nor a sun is set, which
// StartTweening takes as nothing to move.
Tween* BackgroundBase::SunTween() {
    if (!sunTween && theSun) sunTween = Tween::GetTween(theSun.Get());
    return sunTween.Get();
}

Tween* BackgroundBase::DuskTween() {
    if (!duskTween) duskTween = Tween::GetTween(this);
    return duskTween.Get();
}

void BackgroundBase::StartTweening() {
    const GameManager* gm = GameManager::GetInstance();
    const float dayLength = gm ? gm->GetDayLength() : kSceneryDayLength;
    if (Tween* sun = SunTween()) {
        sun->StopAllCoroutines();
        if (engine::GameObject* s = theSun.Get()) s->GetTransform().SetLocalPosition(sunStartPos);
        sun->ChangeLocalPosition(sunStartPos, sunDestPost, dayLength, false);
    }
    if (Tween* dusk = DuskTween()) {
        dusk->StopAllCoroutines();
        currentColor = engine::Color::White();
        // The tween may outlast this object, for instance when duskTween was set to one on another
        // object, so the callback holds a handle instead of this.
        engine::Handle<BackgroundBase> self(this);
        dusk->ChangeValue(
            [self](engine::Color c) {
                if (BackgroundBase* b = self.Get()) b->ChangeColor(c);
            },
            startColor, destinationColor, dayLength, false);
    }
}

void BackgroundBase::ChangeColor(engine::Color color) {
    currentColor = color;
    for (const engine::Handle<engine::Sprite>& handle : spritesToBeTinted) {
        if (engine::Sprite* sprite = handle.Get()) {
            sprite->SetColor({color.r, color.g, color.b, sprite->GetColor().a});
        }
    }
}

void BackgroundBase::ResetColors() {
    // A day cut short leaves its dusk running; it would tint the new day's sky again.
    if (Tween* dusk = duskTween.Get()) dusk->StopAllCoroutines();
    currentColor = engine::Color::White();
    for (const engine::Handle<engine::Sprite>& handle : spritesToBeTinted) {
        if (engine::Sprite* sprite = handle.Get()) sprite->SetColor({1, 1, 1, sprite->GetColor().a});
    }
}

void BackgroundBase::ReportFields(engine::Fields& f) const {
    f("theSun", theSun)("sunStartPos", sunStartPos)("sunDestPost", sunDestPost)("spritesToBeTinted", spritesToBeTinted)(
        "startColor", startColor)("destinationColor", destinationColor)("currentColor", currentColor);
}

}  // namespace hamfall
