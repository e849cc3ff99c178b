#pragma once

#include <functional>

namespace engine {
class GameObject;
}

namespace hamfall {

/// Where the command buttons reach the parts of the game that are built apart from them (the
/// dragon, the achievement manager, the arrow shop panel). Each part plugs its members in while
/// it lives and empties them when it goes; an empty hook is skipped, as a missing scene object
/// is. The dragon's flies go through GameManager::DragonFliesSet and the spawner's play state
/// is read from the spawner.
struct CommandHooks {
    /// The dragon stops its fire-ready pulse (`KillAnim` of Fluffy).
    std::function<void()> killDragonAnim;
    /// The achievement manager: the gun practice ended at this real time (`practiceEndTime`);
    /// plugged only while the manager exists.
    std::function<void(float)> setPracticeEndTime;
    /// The achievement manager's `ReportPracticePoppedBalloons`.
    std::function<void()> reportPracticePoppedBalloons;
    /// `CheckArrowAmounts` of the arrow shop panel among the parents of the given button.
    std::function<void(engine::GameObject& button)> checkArrowAmounts;

    /// The hooks in use; assign members to plug in.
    static CommandHooks& Current();
    /// Every hook back to empty.
    static void Reset();
};

}  // namespace hamfall
