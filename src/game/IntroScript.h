#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "game/IntroImage.h"

#include <vector>

namespace engine {
class GameObject;
}

namespace hamfall {

/// The intro on the scene object "Intro": its pictures swoop in one after the other over a
/// wooden table that scrolls to the left, the last one fills the screen and fades to black,
/// and the menu follows. The intro counts game time in fixed steps.
class IntroScript : public engine::Component {
public:
    /// The pictures, in order (a setting).
    std::vector<IntroImage> images;
    /// Units per second of the scrolling (a setting).
    float scrollSpeed = 0;
    /// The strips of the table, each 2048 wide with its left edge at its x (a setting).
    std::vector<engine::Handle<engine::GameObject>> tables;
    /// Parent of the pictures; scrolls with the strips (a setting).
    engine::Handle<engine::GameObject> imageHolder;
    /// Kept with the scene's settings; the intro does not use it.
    std::vector<engine::Handle<engine::GameObject>> imgCache;
    float _timeAtCurrentFrame = 0;
    float _timeAtLastFrame = 0;
    /// Game seconds of the last step.
    float deltaTime = 0;
    float elapsedTime = 0;
    /// When the next picture comes, in intro seconds.
    float nextImage = 0;
    /// Pictures shown so far.
    int imageIndex = 0;
    /// Screen height / (0.75 × screen width): 1 on a 4:3 screen, 0.75 on 16:9.
    float imageSizeRatio = 1;
    bool canRun = false;
    /// The last picture was shown; the scrolling has stopped.
    bool lastImg = false;
    /// The picture shown last.
    engine::Handle<engine::GameObject> img;
    static constexpr float kEnterX = 3024;
    static constexpr float kEnterYAbove = 3072;
    static constexpr float kEnterYBelow = -1024;
    static constexpr float kEnterScale = 2.8f;
    static constexpr float kEnterAngle = 50;
    static constexpr float kLandX = 1624;
    static constexpr float kLandY = 768;
    static constexpr float kLandScale = 1.62f;
    static constexpr float kMaxTilt = 8;
    static constexpr float kSwoopTime = 0.5f;
    /// Scrolled units between two pictures.
    static constexpr float kSpacing = 750;
    static constexpr float kStripWidth = 2048;
    static constexpr float kLeaveX = -750;
    static constexpr float kEndScale = 2.7f;
    static constexpr float kEndTime = 3;
    static constexpr float kFadeDelay = 1.95f;
    static constexpr float kFadeTime = 1;
    static constexpr float kMusicFade = 0.8f;
    static constexpr float kSkipButtonHiddenZ = 1000;
    /// Used when the setting is not a speed.
    static constexpr float kDefaultScrollSpeed = 250;

    /// The ending has begun (the last picture fills the screen): it is not to be skipped now.
    static engine::Event<>& EndingStarted();

    void Awake() override;
    /// Wipes the black mask away (then MENU), starts the clock and the intro music.
    void Start() override;
    /// Scrolls, brings the next picture and ends the intro after the last one.
    void FixedUpdate() override;
    /// Marks the intro as seen ("very_first_run"), so later launches go to the menu.
    void ReportStatus();
    void ReportFields(engine::Fields& f) const override;

    /// The IntroScript of the scene object "Intro", or nullptr.
    static IntroScript* Find();

private:
    void ShowNextImage();
    void EndIntro();
    void Finish();
};

}  // namespace hamfall
