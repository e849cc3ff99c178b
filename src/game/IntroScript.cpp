/*
 * Tells a picture story in fixed steps and then loads the menu. Each step turns the scaled clock
 * into a time delta, moves the table strips and the picture holder left by the same shift, and
 * checks whether the next picture is due. ShowNextImage brings in one picture and sets the next
 * due time; once the list is used up, the same check leads to EndIntro. That stops the stepping
 * and leaves the rest to tweens and a delayed Finish, which marks the intro as seen and loads the
 * menu.
 */
#include "game/IntroScript.h"

#include "engine/Color.h"
#include "engine/Fields.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "util/Tween.h"

#include <algorithm>

namespace hamfall {

namespace {

// Start plays the music under this name and Finish removes it by the same name.
constexpr const char* kMusic = "INTROMUSIC";

}  // namespace

// The event is created on first use and outlives any single intro scene.
engine::Event<>& IntroScript::EndingStarted() {
    static engine::Event<> e;
    return e;
}

IntroScript* IntroScript::Find() {
    engine::GameObject* o = engine::GameObject::Find("Intro");
    return o ? o->GetComponent<IntroScript>() : nullptr;
}

void IntroScript::Awake() {
    canRun = false;
    lastImg = false;
    engine::Screen::SetNeverSleep(true);
}

void IntroScript::Start() {
    if (GameManager* gm = GameManager::GetInstance()) {
        gm->HideBlackMask([] {
            if (GameManager* live = GameManager::GetInstance()) live->SetState(GameState::MENU);
        });
    }
    // Both stamps begin at the current time, so the first step counts only the time since Start,
    // not since the game began.
    _timeAtCurrentFrame = _timeAtLastFrame = engine::Time::ScaledTime();
    deltaTime = 0;
    nextImage = 0;
    imageIndex = 0;
    elapsedTime = 0;
    // The speed divides kSpacing in ShowNextImage: zero would give no finite time for the next
    // picture, and a negative speed would put it in the past.
    if (scrollSpeed <= 0) {
        engine::Log::Warning(engine::Format("IntroScript: scrollSpeed {0} is not a speed; {1} is used", scrollSpeed,
                                            kDefaultScrollSpeed));
        scrollSpeed = kDefaultScrollSpeed;
    }
    canRun = true;
    imageSizeRatio = static_cast<float>(engine::Screen::Height()) /
                     (static_cast<float>(engine::Screen::Width()) * 1536.0f / 2048.0f);
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->PlaySound(kMusic, true);
}

void IntroScript::FixedUpdate() {
    if (!canRun) return;
    _timeAtCurrentFrame = engine::Time::ScaledTime();
    // Never backwards, should the first step's clock lag the frame the intro started in.
    deltaTime = std::max(0.0f, _timeAtCurrentFrame - _timeAtLastFrame);
    _timeAtLastFrame = _timeAtCurrentFrame;
    elapsedTime += deltaTime;

    if (!lastImg) {
        const float shift = scrollSpeed * deltaTime;
        for (const auto& handle : tables) {
            engine::GameObject* strip = handle.Get();
            if (!strip) continue;
            engine::Vector3 p = strip->GetTransform().Position();
            // A strip that wraps moves by two widths instead of to a fixed place, which keeps its
            // overshoot: with strips at -2050 and -2, the first goes to 2046, exactly 2048 behind
            // the other.
            p.x -= shift;
            // The two strips take turns: the one gone off the left comes back behind the other.
            if (p.x < -kStripWidth) p.x += 2 * kStripWidth;
            strip->GetTransform().SetPosition(p);
        }
        if (engine::GameObject* holder = imageHolder.Get()) {
            engine::Vector3 p = holder->GetTransform().Position();
            p.x -= shift;
            holder->GetTransform().SetPosition(p);
        }
    }

    // nextImage starts at 0, so the first picture comes as soon as a step has put time on the
    // clock; the ending waits a full spacing after the last picture.
    if (elapsedTime > nextImage) {
        if (imageIndex < static_cast<int>(images.size())) {
            ShowNextImage();
        } else {
            EndIntro();
        }
    }
}

void IntroScript::ShowNextImage() {
    const IntroImage& record = images[static_cast<std::size_t>(imageIndex)];
    // Gives each picture its own depth, 2 units from the one before: -10, -12, -14.
    const float z = -2.0f * static_cast<float>(imageIndex) - 10;
    engine::GameObject* holder = imageHolder.Get();
    const engine::Template* picture = engine::Resources::Load("Intro/" + record.id);
    // A missing picture still uses up its index and its time slot below; otherwise every later
    // step would try it again.
    if (!picture) {
        engine::Log::Warning("IntroScript: no picture template Intro/" + record.id + "; skipped");
    } else {
        const float y = engine::Random::Value() < 0.5f ? kEnterYAbove : kEnterYBelow;
        engine::GameObject* shown = engine::Instantiate(picture, {kEnterX, y, z}, {0, 0, kEnterAngle},
                                                        holder ? &holder->GetTransform() : nullptr);
        if (shown) {
            shown->GetTransform().SetLocalScale({kEnterScale, kEnterScale, 1});
            // On a 16:9 screen the ratio 0.75 gives a landing scale of 1.215 and a landing height
            // of 576.
            const float landScale = imageSizeRatio * kLandScale;
            const float tilt = engine::Random::Range(-kMaxTilt, kMaxTilt);
            Tween* tween = Tween::GetTween(shown);
            // World position: the picture lands in the same place on screen while the table slides.
            tween->ChangePosition({kEnterX, y, z}, {kLandX, imageSizeRatio * kLandY, z}, kSwoopTime, false);
            tween->ChangeLocalScale({kEnterScale, kEnterScale, 1}, {landScale, landScale, 1}, kSwoopTime, false);
            tween->ChangeRotation({0, 0, kEnterAngle}, {0, 0, tilt}, kSwoopTime, false);
            img = shown;
        }
    }
    // At speed 250 the gap is 750 / 250 = 3 seconds. It counts from now, so a late step delays the
    // later pictures instead of bunching them.
    nextImage = elapsedTime + kSpacing / scrollSpeed;
    imageIndex += 1;
    // One picture in, at most one out: the oldest, once it is well off the left edge.
    if (holder && holder->GetTransform().ChildCount() > 0) {
        engine::GameObject& first = holder->GetTransform().GetChild(0)->GetGameObject();
        if (!first.IsDestroyed() && first.GetTransform().Position().x < kLeaveX) engine::Destroy(&first);
    }
}

void IntroScript::EndIntro() {
    engine::Screen::SetNeverSleep(false);
    // With canRun still set, the next step would find the time due again and end the intro a
    // second time.
    canRun = false;
    lastImg = true;
    GameManager* gm = GameManager::GetInstance();
    if (images.empty()) {
        engine::Log::Warning("IntroScript: the intro has no pictures; on to the menu");
        if (gm) {
            gm->LoadLevel("_menu");
        } else {
            engine::SceneManager::LoadScene("_menu");
        }
        return;
    }
    if (engine::GameObject* skip = engine::GameObject::Find("ButtonSkipIntro")) {
        engine::Vector3 p = skip->GetTransform().Position();
        p.z = kSkipButtonHiddenZ;
        skip->GetTransform().SetPosition(p);
    }
    // Out of view is not out of reach of a finger: the skip button stops taking presses.
    EndingStarted().Invoke();
    if (engine::GameObject* last = img.Get()) {
        Tween* tween = Tween::GetTween(last);
        const engine::Transform& t = last->GetTransform();
        const float endScale = imageSizeRatio * kEndScale;
        tween->ChangeLocalScale(t.LocalScale(), {endScale, endScale, 1}, kEndTime, true);
        tween->ChangeRotation(t.EulerAngles(), {0, 0, 0}, kEndTime, true);
        // The fade ends after 1.95 + 1 = 2.95 seconds, just before Finish runs at 3.
        tween->ChangeColor(engine::Color::White(), engine::Color{0, 0, 0, 1}, kFadeTime, true, kFadeDelay);
    }
    // The handle lets the delayed action do nothing if this component is gone before kEndTime is
    // over.
    engine::Handle<IntroScript> self(this);
    Tween::GetTween(this)->InvokeAction(
        [self] {
            if (IntroScript* intro = self.Get()) intro->Finish();
        },
        kEndTime, true);
}

void IntroScript::Finish() {
    ReportStatus();
    if (GameAudioManager* audio = GameAudioManager::GetInstance()) audio->RemoveSource(kMusic, kMusicFade);
    engine::SceneManager::LoadScene("_menu");
}

void IntroScript::ReportStatus() {
    // Init::NextScene reads this flag; once it is set, there is nothing to write again.
    if (engine::PlayerPrefs::GetInt(PrefKeys::veryFirstRun, 0) != 0) return;
    engine::PlayerPrefs::SetInt(PrefKeys::veryFirstRun, 1);
    // Written at once: a player who quits in the menu must not see the intro again.
    engine::PlayerPrefs::Save();
}

void IntroScript::ReportFields(engine::Fields& f) const {
    std::vector<std::string> ids;
    for (const IntroImage& image : images) ids.push_back(image.id);
    f("images", ids)("scrollSpeed", scrollSpeed)("tables", tables)("imageHolder", imageHolder)("imgCache", imgCache);
    f("_timeAtCurrentFrame", _timeAtCurrentFrame)("_timeAtLastFrame", _timeAtLastFrame)("deltaTime", deltaTime);
    f("elapsedTime", elapsedTime)("nextImage", nextImage)("imageIndex", imageIndex)("imageSizeRatio", imageSizeRatio);
    f("canRun", canRun)("lastImg", lastImg)("img", img)("neverSleep", engine::Screen::NeverSleep());
}

}  // namespace hamfall
