#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

#include <string>

namespace engine {
class GameObject;
}  // namespace engine

namespace hamfall {

/// One row of the achievements list: its own sprite is the background, a badge (on once
/// reached, off while open) and a text. The list recycles rows, so a row is filled again
/// whenever it comes back in at the other end.
class AchievementItem : public engine::Component {
public:
    /// Background tints of even and odd rows: a light warm zebra, so neighbours read apart
    /// without either looking switched off.
    static constexpr engine::Color kEvenRowColor{1, 1, 1, 1};
    static constexpr engine::Color kOddRowColor{1, 0.95f, 0.86f, 1};
    /// Text of a reached row in full ink; an open one is drawn softer, the same on every row.
    static constexpr engine::Color kReachedTextColor{0.29f, 0.17f, 0.1f, 1};
    static constexpr engine::Color kOpenTextColor{0.45f, 0.38f, 0.33f, 1};

    engine::Handle<engine::GameObject> badge;
    engine::Handle<engine::GameObject> label;
    /// Sprite names of the badge while open and once reached, in the badge's collection.
    std::string badgeImageOff = "badge_off";
    std::string badgeImageOn = "badge_on";
    /// The row is drawn with alpha below 1.
    bool fading = false;
    engine::Handle<engine::Sprite> badgeBase;
    int badgeOffId = -1;
    int badgeOnId = -1;
    engine::Handle<engine::TextLabel> labelMesh;
    /// The achievement shown, -1 before the first Setup.
    int currentIndex = -1;

    /// The row's text: the name and, on an indented second line, the description; while open
    /// the progress to two decimals follows it ("Pop them\n    Pop 10 (40.00%)").
    static std::string RowText(const std::string& name, const std::string& description, bool isReached, float percent);

    void Awake() override;
    /// Shows achievement `index`.
    void Setup(int index, const std::string& name, const std::string& description, bool isReached, float percent);
    /// Sets the alpha of the background, the badge and the text.
    void SetAlpha(float alpha);

    void ReportFields(engine::Fields& f) const override;

private:
    engine::Handle<engine::Sprite> background;
};

}  // namespace hamfall
