/*
 * Logs one analytics event when its object starts, named after the manager's current day, or day 0
 * without a manager.
 */
#include "game/LogDay.h"

#include "analytics/Analytics.h"
#include "engine/Format.h"
#include "game/GameManager.h"

namespace hamfall {

std::string LogDay::EventName(int dayCount) { return engine::Format("day{0}_start", dayCount); }

void LogDay::Start() {
    const GameManager* manager = GameManager::GetInstance();
    Analytics::Log(EventName(manager ? manager->GetDayCount() : 0));
}

}  // namespace hamfall
