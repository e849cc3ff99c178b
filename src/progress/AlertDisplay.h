#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Routine.h"
#include "engine/Vector3.h"
#include "progress/Alert.h"

#include <deque>
#include <string>

namespace engine {
class GameObject;
class Template;
class TextLabel;
class Transform;
}  // namespace engine

namespace hamfall {

/// The texts that fly over the playing field: combo and bonus messages, the boss alert, the day
/// title and the badge of an achievement just reached. Messages and combos wait in one queue and
/// show one after the other; badges have a queue of their own that runs alongside; the day title
/// shows at once. Everything runs on real time, so alerts finish while the game is paused.
///
/// A part of the in-game scene, reached through GetInstance() (the lower layers reach it through
/// IAlerts).
class AlertDisplay : public engine::Component {
public:
    /// The text label for messages, combos and the day title (a setting; "Alerts/Label" when unset).
    const engine::Template* theLabel = nullptr;
    /// The badge, with a child "Label" for its text (a setting; "Alerts/AchievementBadge" when unset).
    const engine::Template* theAchievementBadge = nullptr;
    /// An entry of `alerts` is on screen.
    bool isPlaying = false;
    /// A badge is on screen.
    bool isAchievementPlaying = false;
    /// Waiting messages and combos, first in first out.
    std::deque<Alert> alerts;
    /// Waiting badges, first in first out.
    std::deque<Alert> achievements;

    /// Depth of every alert, in front of the game screen's controls.
    static constexpr float kAlertZ = -290;
    /// Real seconds a combo stays on screen.
    static constexpr float kComboTime = 1.5f;
    /// Real seconds a flash message stays on screen.
    static constexpr float kFlashTime = 3.5f;
    /// Real seconds a badge stays on screen.
    static constexpr float kBadgeTime = 2.8f;
    /// Where the badge's centre rests under the top anchor: its plate's top edge 227 units below
    /// the top of the view, clear of the row of the pause button, the treasures and the score plate
    /// with the final battle's clock under it, and of the practice hint.
    static constexpr float kBadgeShownY = -292;
    /// Where the badge waits before it slides down: its plate wholly above the view.
    static constexpr float kBadgeHiddenY = 100;
    /// Real seconds the day title stays on screen.
    static constexpr float kDayTime = 2.2f;

    /// The scene object "AlertDisplay" with the display, for the scenes to call. Returns the
    /// live instance when there is one.
    static AlertDisplay* Create();
    /// The instance, or nullptr when there is none.
    static AlertDisplay* GetInstance() { return Instance.Get(); }

    /// Queues a pulsing message in `textColor` at `pos` under "Anchor_MC"; starts it when the
    /// queue is idle.
    void FlashMessage(const std::string& message, engine::Color textColor, engine::Vector3 pos);
    /// Queues a spinning combo text in white at `pos` under "Anchor_MC". When it starts at once
    /// (the queue was idle) the dragon cheers, from the fourth day on.
    void DisplayCombo(const std::string& message, engine::Vector3 pos);
    /// Queues the badge of the achievement named `content`; starts it when no badge is shown.
    void DisplayAchievementBadge(const std::string& content);
    /// Slides the title of day `dayNumber` (1-based) across the screen at once, outside the
    /// queues: "DAY n", or "BEWARE..." after the fortieth day.
    void DisplayDay(int dayNumber);
    /// Shows the next waiting message or combo; with none left the queue is idle. An entry that
    /// cannot be shown (no anchor, no template) is skipped with a log line.
    void PlayNext();
    /// Shows the next waiting badge with the sound "ACHIEVEMENT_REACHED"; with none left the
    /// badge queue is idle.
    void PlayNextAchievement();

    /// Takes the instance and the default templates where none are set.
    void Awake() override;
    /// Resumes the queues that waited while the display was inactive.
    void OnEnable() override;
    /// Takes the alerts on screen away: their timers stop with the display, and a queue must
    /// not stay blocked by an entry that can no longer end.
    void OnDisable() override;
    /// Gives up the instance.
    void OnDestroy() override;

    bool IsCentralSingleton() const override { return true; }
    void ReportFields(engine::Fields& f) const override;

private:
    static engine::Handle<AlertDisplay> Instance;

    /// The three show operations the queues call.
    bool ShowFlashMessage(const std::string& message, engine::Color textColor, engine::Vector3 pos);
    bool ShowCombo(const std::string& message, engine::Color textColor, engine::Vector3 pos);
    bool ShowAchievementBadge(const std::string& content, engine::Color textColor, engine::Vector3 pos);
    /// An entry of the queue calling `show` on this display.
    Alert Entry(bool (AlertDisplay::*show)(const std::string&, engine::Color, engine::Vector3),
                const std::string& message, engine::Color textColor, engine::Vector3 pos);

    /// A copy of the label template: its root, which the alerts move, and its text.
    struct Label {
        engine::GameObject* root = nullptr;
        engine::TextLabel* text = nullptr;
    };
    /// A copy of `theLabel` under `anchor` at `local`, showing `text`; empty with a log line when
    /// there is no usable template.
    Label MakeLabel(engine::Transform& anchor, const std::string& text, engine::Vector3 local);
    /// The anchor by name; nullptr with a log line naming what is not shown.
    static engine::Transform* FindAnchor(const char* name, const std::string& what);
    /// The dragon's clip and happy sound.
    static void Cheer();

    /// Removes a message's pulse at `pulseEnd`, its label at `end`, then plays the next entry.
    engine::Routine FinishAlert(engine::Handle<engine::GameObject> label, float pulseEnd, float end);
    engine::Routine FinishBadge(engine::Handle<engine::GameObject> badge, float end);

    engine::Handle<engine::GameObject> shownAlert;
    engine::Handle<engine::GameObject> shownBadge;
};

}  // namespace hamfall
