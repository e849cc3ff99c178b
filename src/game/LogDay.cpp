#include "game/LogDay.h"

#include "engine/Format.h"
#include "engine/Log.h"
#include "game/GameManager.h"

namespace hamfall {

std::function<void(const std::string&)>& LogDay::SendEvent() {
    static std::function<void(const std::string&)> send;
    return send;
}

std::string LogDay::EventName(int dayCount) { return engine::Format("day{0}_start", dayCount); }

void LogDay::Start() {
    const GameManager* manager = GameManager::GetInstance();
    const std::string name = EventName(manager ? manager->dayCount : 0);
    if (const auto& send = SendEvent())
        send(name);
    else
        engine::Log::Info("Analytics event: " + name);
}

}  // namespace hamfall
