#pragma once

#include "engine/Handle.h"
#include "engine/Routine.h"
#include "ui/PanelsBase.h"

#include <array>

namespace engine {
class GameObject;
class ParticleSystem;
class Template;
class TextLabel;
}  // namespace engine

namespace hamfall {

/// The summary of a won day: counts up the day's lines (treasures lost, balloons popped, pigs
/// down, score, coins) one after another with a tick and falling stars, in real time while the
/// game stands paused under it, and pays the coins earned by score when the player goes on or
/// leaves for the menu. A restart from here forfeits them.
class NextDayPanel : public PanelsBase {
public:
    static constexpr int kLines = 5;
    /// One coin for every five points.
    static constexpr double kCoinsPerPoint = 0.2;
    /// Real seconds each non-zero line counts for, and the least time between two ticks.
    static constexpr float kCountTime = 0.5f;
    static constexpr float kChimeInterval = 0.06f;
    /// Local depths of a line: behind the frame until its turn, then in front of it.
    static constexpr float kLineHiddenZ = 100;
    static constexpr float kLineShownZ = -2;
    /// The stars' local depth on the running number: just behind its digits and every other
    /// text, in front of the plates, so they never hide what is being counted.
    static constexpr float kStarsZ = 0.5f;

    engine::Handle<engine::GameObject> homeButton;
    engine::Handle<engine::GameObject> restartButton;
    engine::Handle<engine::GameObject> nextButton;
    int dailyCoins = 0;
    engine::Handle<engine::TextLabel> titleLabel;
    /// The five lines, in the order above, and the number of each.
    std::array<engine::Handle<engine::GameObject>, kLines> items;
    std::array<engine::Handle<engine::TextLabel>, kLines> labels;
    int counterValue = 0;
    std::array<int, kLines> targetValues{};
    bool itemDisplayFinished = false;
    engine::Handle<engine::GameObject> cStars;
    engine::Handle<engine::ParticleSystem> fallingStars;
    float _timeAtCurrentFrame = 0;
    float _timeAtLastFrame = 0;
    float deltaTime = 0;
    /// The falling stars (a setting); none shows the count without them.
    const engine::Template* particleEffect = nullptr;

    /// Coins for a day's score: a fifth of it, rounded to the nearest (halves to even).
    static int CoinsForScore(int dailyScore);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ReportFields(engine::Fields& f) const override;

    /// Pays the coins earned by score; the callback of Next and Menu. Pays once however often
    /// it is called.
    void GiveTheDailyCoins();
    /// The line-by-line count.
    engine::Routine DisplayLabels();
    /// Counts line `i` from `startValue` to its target over kCountTime (real time with
    /// `unscaledTime`), ticking from `chimeTime` on at most every kChimeInterval.
    engine::Routine ChangeCounterValue(int startValue, int i, bool unscaledTime, float chimeTime);
    /// Writes `value` with grouped thousands.
    static void UpdateTheLabel(engine::TextLabel* label, int value);

private:
    /// Creates the stars on first use, puts them on `label` and starts them.
    void PlayStarsAt(engine::TextLabel& label);
    void StopStars();
    void SetLineDepth(int i, float z);

    bool coinsPaid = false;
};

}  // namespace hamfall
