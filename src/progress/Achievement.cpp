#include "progress/Achievement.h"

#include "engine/Format.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "progress/AlertDisplay.h"
#include "util/ContentFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hamfall {

namespace {

using nlohmann::json;

constexpr const char* kFileName = "achievements.json";
// A list of a few dozen short records; anything far larger is not it.
constexpr std::uintmax_t kMaxFileBytes = 256 * 1024;

AchievementList NoAchievements() { return {}; }

constexpr long long kMaxTarget = 1000000000;

// A text member; a missing one is empty, one of another type is a fault.
bool Text(const json& e, const char* key, std::string& out) {
    // An absent key leaves `out` untouched, so it is empty only because `Parse` passes a fresh
    // record. Required texts need the extra check for empty there.
    if (!e.contains(key)) return true;
    if (!e[key].is_string()) return false;
    out = e[key].get<std::string>();
    return true;
}

}  // namespace

// ---- Progress -------------------------------------------------------------------------------------

float Achievement::GetCurrentProgressInPercent() const {
    // A list entry without a usable target never makes it past the content check; be safe anyway.
    if (targetProgress <= 0) return reached ? 100.0f : 0.0f;
    // 3 of 8 gives 37.5. The cap matters for values that were set: 12 on a target of 10 would
    // otherwise show 120.
    return std::min(100.0f, currentProgress / targetProgress * 100.0f);
}

bool Achievement::AddToProgress(float amount) {
    // Once the target is met, further amounts are neither added nor stored. The next level is not
    // updated here; the answer tells the caller that there is one to pass the amount to.
    if (currentProgress < targetProgress) {
        currentProgress += amount;
        // Runs before `Store`, so the clamped value is the one saved: 9 of 10 plus 5 makes 14, and
        // 10 is stored.
        ReachIfMet(true);
        Store();
    }
    return !nextLevel.empty();
}

bool Achievement::SetToValue(float amount) {
    // An equal or lower amount changes and stores nothing. A higher one is still recorded after
    // the target is met, so the value can keep growing past it, without a second badge.
    if (amount > currentProgress) {
        currentProgress = amount;
        ReachIfMet(false);
        Store();
    }
    return !nextLevel.empty();
}

void Achievement::Reset() {
    ResetProgress();
    Store();
}

// Neither announces nor stores, so restoring a saved value shows no badge again. `reached` is
// worked out afresh and can also go back to false.
void Achievement::SetProgress(float progress) {
    currentProgress = progress;
    reached = progress >= targetProgress;
}

void Achievement::ResetProgress() {
    currentProgress = 0;
    reached = false;
}

void Achievement::ReachIfMet(bool clamp) {
    // The `reached` test keeps the badge to one showing until a reset or a lower `SetProgress`
    // clears the flag.
    if (reached || currentProgress < targetProgress) return;
    // Counted progress stops at the target; a value set (a score, a day) is kept as it is.
    if (clamp) currentProgress = targetProgress;
    reached = true;
    engine::Log::Info(engine::Format("Achievement reached: {0} ({1})", name, id));
    // The flag is already set at this point, so if no display exists the badge is skipped and not
    // made up later.
    if (AlertDisplay* display = AlertDisplay::GetInstance()) display->DisplayAchievementBadge(name);
}

// Not flushed: the value reaches the disk with the game's next save.
void Achievement::Store() const { engine::PlayerPrefs::SetFloat(id, currentProgress); }

// ---- The list ------------------------------------------------------------------------------------

AchievementList AchievementList::Parse(std::string_view text, const std::string& source) {
    AchievementList list;
    const json doc = engine::ParseJsonText(text, source);
    const json* entries = nullptr;
    if (!doc.is_discarded() && doc.is_object() && doc.contains("achievements") && doc["achievements"].is_array())
        entries = &doc["achievements"];
    if (!entries) {
        engine::Log::Error("Achievement content: " + source +
                           " is not an object with a list \"achievements\"; no achievements are counted");
        return list;
    }
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const json& e = (*entries)[i];
        const auto fault = [&](const std::string& problem) {
            std::string which = engine::Format("entry {0}", i);
            if (e.is_object() && e.contains("id") && e["id"].is_string())
                which += " \"" + e["id"].get<std::string>() + "\"";
            engine::Log::Error(
                engine::Format("Achievement content {0}: {1} {2}; it is left out", source, which, problem));
        };
        if (!e.is_object()) {
            fault("is not an object");
            continue;
        }
        Achievement a;
        if (!Text(e, "id", a.id) || a.id.empty()) {
            fault("has no id");
            continue;
        }
        if (!Text(e, "name", a.name) || a.name.empty()) {
            fault("has no name");
            continue;
        }
        if (!Text(e, "description", a.description) || !Text(e, "nextLevel", a.nextLevel)) {
            fault("has a description or next level that is not a text");
            continue;
        }
        const json* target = e.contains("targetProgress") ? &e["targetProgress"] : nullptr;
        if (!target || !target->is_number() || !std::isfinite(target->get<double>()) || target->get<double>() <= 0) {
            fault("has no target above 0");
            continue;
        }
        // Past any count a game reaches, and a float would hold it only as infinity.
        if (target->get<double>() > kMaxTarget) {
            fault(engine::Format("has a target past {0}", kMaxTarget));
            continue;
        }
        a.targetProgress = target->get<float>();
        list.achievements.push_back(std::move(a));
    }
    return list;
}

AchievementList AchievementList::Load(const std::string& path) {
    return LoadContent<AchievementList>(path, kMaxFileBytes, "Achievement content", "no achievements are counted",
                                        NoAchievements);
}

// Reads from the same per-type holder that `SetCurrent` writes to.
const AchievementList& AchievementList::Current() { return GameContent<AchievementList>::Get(kFileName); }

void AchievementList::SetCurrent(AchievementList list) { GameContent<AchievementList>::Set(std::move(list)); }

}  // namespace hamfall
