/*
 * Puts short texts on screen and takes them away again, one at a time in each of two independent
 * queues. A public call packs its text and a pointer to the matching show operation into an Alert,
 * appends it and starts the queue if its flag says idle. PlayNext and PlayNextAchievement pop
 * entries until a show operation returns true; that operation has by then set its tweens going and
 * started a finishing coroutine. The coroutine destroys the object and asks for the next entry, so
 * the flag stays set until the queue runs dry or the display is disabled. The day title uses
 * neither queue nor flag.
 */
#include "progress/AlertDisplay.h"

#include "engine/AnimationCurve.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/TextLabel.h"
#include "engine/Transform.h"
#include "game/DayNumbers.h"
#include "game/GameAudioManager.h"
#include "game/GameManager.h"
#include "game/Pulse.h"
#include "progress/AlertTemplates.h"
#include "util/Tween.h"

#include <array>
#include <functional>
#include <utility>
#include <vector>

namespace hamfall {

// Set only in Awake and cleared only by the display that holds it. OnEnable and OnDestroy compare
// against it, which is how a surplus display knows to do nothing.
engine::Handle<AlertDisplay> AlertDisplay::Instance;

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr float kZ = AlertDisplay::kAlertZ;

// Combos sit their two lines close together: 30 units less than a line apart.
constexpr float kComboLineGap = -30;
// The dragon joins in from the fourth day, when it first comes along.
constexpr int kLastDayWithoutCheer = 2;
// The day title's slide: from off the left, through the centre, off the right.
constexpr float kDayOffset = 1124;

// A message for a log line: without style codes, on one line.
std::string Readable(const std::string& message) {
    std::string out = engine::TextLabel::StripStyleCodes(message);
    for (char& c : out)
        if (c == '\n') c = ' ';
    return out;
}

}  // namespace

// ---- The instance ---------------------------------------------------------------------------------

AlertDisplay* AlertDisplay::Create() {
    if (AlertDisplay* live = GetInstance()) return live;
    return GameObject::Create("AlertDisplay")->AddComponent<AlertDisplay>();
}

void AlertDisplay::Awake() {
    if (AlertDisplay* live = GetInstance(); live && live != this) {
        // The queues on screen stay with the first display.
        engine::Log::Warning("A second AlertDisplay was made; the first one stays");
        // Instance is still the first display's here, so this one's OnDestroy leaves it alone.
        engine::Destroy(this);
        return;
    }
    Instance = this;
    isPlaying = false;
    isAchievementPlaying = false;
    // Registration comes before the two loads below, which look the default templates up by the
    // same paths. A template set beforehand is kept.
    RegisterAlertTemplates();
    if (!theLabel) theLabel = engine::Resources::Load(kAlertLabelPath);
    if (!theAchievementBadge) theAchievementBadge = engine::Resources::Load(kAchievementBadgePath);
}

void AlertDisplay::OnEnable() {
    if (Instance.Get() != this) return;
    if (!isPlaying && !alerts.empty()) PlayNext();
    if (!isAchievementPlaying && !achievements.empty()) PlayNextAchievement();
}

// Waiting entries stay queued for OnEnable, but the one on screen was already popped and is lost.
// Both flags must drop here: the coroutines that would have gone on to the next entry are gone,
// and OnEnable starts only a queue whose flag is false.
void AlertDisplay::OnDisable() {
    if (GameObject* label = shownAlert.Get()) engine::Destroy(label);
    if (GameObject* badge = shownBadge.Get()) engine::Destroy(badge);
    shownAlert.Reset();
    shownBadge.Reset();
    isPlaying = false;
    isAchievementPlaying = false;
}

void AlertDisplay::OnDestroy() {
    if (Instance.Get() != this) return;
    Instance.Reset();
}

// Lists only what still waits. The entry on screen has left its deque and shows up just as a true
// flag.
void AlertDisplay::ReportFields(engine::Fields& f) const {
    std::vector<std::string> waiting, badges;
    for (const Alert& a : alerts) waiting.push_back(a.message);
    for (const Alert& a : achievements) badges.push_back(a.message);
    f("isPlaying", isPlaying)("isAchievementPlaying", isAchievementPlaying)("alerts", waiting)("achievements", badges);
}

// ---- Queueing -------------------------------------------------------------------------------------

Alert AlertDisplay::Entry(bool (AlertDisplay::*show)(const std::string&, Color, Vector3), const std::string& message,
                          Color textColor, Vector3 pos) {
    Alert entry;
    // The closure holds a handle, not a bare pointer, so an entry run after the display is gone
    // returns false instead of calling into a dead object.
    const engine::Handle<AlertDisplay> self = this;
    entry.alertFunction = [self, show](const std::string& m, Color c, Vector3 p) {
        AlertDisplay* d = self.Get();
        return d && (d->*show)(m, c, p);
    };
    entry.message = message;
    entry.textColor = textColor;
    entry.pos = pos;
    return entry;
}

void AlertDisplay::FlashMessage(const std::string& message, Color textColor, Vector3 pos) {
    alerts.push_back(Entry(&AlertDisplay::ShowFlashMessage, message, textColor, pos));
    if (!isPlaying) PlayNext();
}

void AlertDisplay::DisplayCombo(const std::string& message, Vector3 pos) {
    alerts.push_back(Entry(&AlertDisplay::ShowCombo, message, Color::White(), pos));
    if (isPlaying) return;
    PlayNext();
    // Only a combo that is on screen now gets the cheer; queued ones come too late for it.
    if (isPlaying) Cheer();
}

void AlertDisplay::DisplayAchievementBadge(const std::string& content) {
    achievements.push_back(Entry(&AlertDisplay::ShowAchievementBadge, content, Color::White(), {0, 0, 0}));
    if (!isAchievementPlaying) PlayNextAchievement();
}

void AlertDisplay::PlayNext() {
    // An inactive display could start no timer to end an entry: the queue waits for OnEnable.
    if (!IsActiveAndEnabled()) {
        isPlaying = false;
        return;
    }
    while (!alerts.empty()) {
        // The entry is moved out and popped before it runs, so the queue already holds only what
        // comes after it. With three waiting, if the first returns false and the second true, the
        // loop stops with the third still queued. An entry without a function is skipped, since
        // calling an empty std::function throws.
        Alert next = std::move(alerts.front());
        alerts.pop_front();
        isPlaying = true;
        if (next.alertFunction && next.alertFunction(next.message, next.textColor, next.pos)) return;
    }
    isPlaying = false;
}

void AlertDisplay::PlayNextAchievement() {
    if (!IsActiveAndEnabled()) {
        isAchievementPlaying = false;
        return;
    }
    while (!achievements.empty()) {
        Alert next = std::move(achievements.front());
        achievements.pop_front();
        isAchievementPlaying = true;
        // The sound follows a successful show only, so a skipped badge stays silent.
        if (next.alertFunction && next.alertFunction(next.message, next.textColor, next.pos)) {
            if (GameAudioManager* audio = GameAudioManager::GetInstance())
                audio->PlaySound("ACHIEVEMENT_REACHED", false);
            return;
        }
    }
    isAchievementPlaying = false;
}

void AlertDisplay::Cheer() {
    const GameManager* gm = GameManager::GetInstance();
    // A day count of 3 is the first that cheers. Without a GameManager neither the clip nor the
    // sound plays.
    if (!gm || gm->GetDayCount() <= kLastDayWithoutCheer) return;
    GameManager::PlayDragonClip({"smile", "cheer1", "cheer2", "happy"});
    if (GameAudioManager* audio = GameAudioManager::GetInstance())
        audio->PlaySound(std::vector<std::string>{"FLUFFY_HAPPY", "FLUFFY_HAPPY2"}, false);
}

// ---- Showing --------------------------------------------------------------------------------------

engine::Transform* AlertDisplay::FindAnchor(const char* name, const std::string& what) {
    if (GameObject* anchor = GameObject::Find(name)) return &anchor->GetTransform();
    engine::Log::Warning(std::string("AlertDisplay: no \"") + name + "\"; \"" + Readable(what) + "\" is not shown");
    return nullptr;
}

// Root and text are either both set or both null, so callers test the root alone. A copy without a
// text label is destroyed again and does not stay behind under the anchor.
AlertDisplay::Label AlertDisplay::MakeLabel(engine::Transform& anchor, const std::string& text, Vector3 local) {
    if (!theLabel) {
        engine::Log::Warning("AlertDisplay: no label template; \"" + Readable(text) + "\" is not shown");
        return {};
    }
    GameObject* copy = engine::Instantiate(theLabel, &anchor);
    if (!copy) return {};
    auto* label = copy->GetComponentInChildren<engine::TextLabel>();
    if (!label) {
        engine::Log::Warning("AlertDisplay: the label template " + theLabel->Path() + " has no text label; \"" +
                             Readable(text) + "\" is not shown");
        engine::Destroy(copy);
        return {};
    }
    copy->GetTransform().SetLocalPosition(local);
    label->SetText(text);
    return {copy, label};
}

bool AlertDisplay::ShowFlashMessage(const std::string& message, Color textColor, Vector3 pos) {
    engine::Transform* anchor = FindAnchor("Anchor_MC", message);
    if (!anchor) return false;
    const Label made = MakeLabel(*anchor, message, {pos.x, pos.y, kZ});
    if (!made.root) return false;
    made.text->SetColor(textColor);
    GameObject* o = made.root;
    o->GetTransform().SetLocalScale({1, 1, 1});
    // The pulse drives the root's scale while the tween below moves its position, so the two do
    // not compete. The slide starts at 2.5 s and takes 1 s, ending at 3.5 s, which is kFlashTime;
    // the pulse is removed at 3 s, halfway through it.
    o->AddComponent<Pulse>()->Initialize(engine::AnimationCurve::RiseAndFall(), true, 1, {1, 1, 1}, {3, 3, 1});
    Tween::GetTween(o)->ChangeLocalPosition({pos.x, pos.y, kZ}, {0, -1000, kZ}, 1, true, 2.5f);
    shownAlert = o;
    StartCoroutine(FinishAlert(o, 3.0f, kFlashTime));
    return true;
}

bool AlertDisplay::ShowCombo(const std::string& message, Color textColor, Vector3 pos) {
    engine::Transform* anchor = FindAnchor("Anchor_MC", message);
    if (!anchor) return false;
    const Label made = MakeLabel(*anchor, message, {pos.x, pos.y, kZ});
    if (!made.root) return false;
    GameObject* o = made.root;
    engine::Transform& t = o->GetTransform();
    // The gap is in the root's units; the label's spacing counts in its own line heights.
    engine::TextLabel* label = made.text;
    // The ratio gives the text's scale relative to the root. With the built-in template it is 0.5
    // at size 192, so the spacing becomes -30 / 0.5 / 192 = -0.3125 line heights, which is -30
    // units again in the root's space. The check below keeps a zero size or scale out of the
    // divisions.
    const float labelScale = label->GetTransform().LossyScale().y / t.LossyScale().y;
    if (label->size > 0 && labelScale > 0) label->lineSpacing = kComboLineGap / labelScale / label->size;
    label->SetColor(textColor);
    t.SetLocalScale({0.1f, 0.1f, 1});
    const Vector3 angles = t.LocalEulerAngles();
    // Grows and tilts to 25 degrees in 0.5 s, holds until 1 s, then shrinks while turning 2525
    // degrees, about seven turns. The second pair ends at 1 + 0.5 = 1.5 s, so kComboTime has to
    // change along with these times.
    Tween* tween = Tween::GetTween(o);
    tween->ChangeLocalScale({0.1f, 0.1f, 1}, {2, 2, 1}, 0.5f, true);
    tween->ChangeLocalRotation(angles, {angles.x, angles.y, 25}, 0.5f, true);
    tween->ChangeLocalScale({2, 2, 1}, {0.1f, 0.1f, 1}, 0.5f, true, 1);
    tween->ChangeLocalRotation({angles.x, angles.y, 25}, {angles.x, angles.y, -2500}, 0.5f, true, 1);
    shownAlert = o;
    // A negative pulseEnd skips the pulse step, as a combo has no Pulse.
    StartCoroutine(FinishAlert(o, -1, kComboTime));
    return true;
}

// Colour and position go unused; they are there because Entry takes one signature for all show
// operations.
bool AlertDisplay::ShowAchievementBadge(const std::string& content, Color /*textColor*/, Vector3 /*pos*/) {
    engine::Transform* anchor = FindAnchor("Anchor_TC", content);
    if (!anchor) return false;
    if (!theAchievementBadge) {
        engine::Log::Warning("AlertDisplay: no badge template; \"" + Readable(content) + "\" is not shown");
        return false;
    }
    GameObject* badge = engine::Instantiate(theAchievementBadge, anchor);
    if (!badge) return false;
    const Vector3 hidden{0, kBadgeHiddenY, kZ}, shown{0, kBadgeShownY, kZ};
    badge->GetTransform().SetLocalPosition(hidden);
    engine::Transform* name = badge->GetTransform().Find("Label");
    engine::TextLabel* label = name ? name->GetGameObject().GetComponent<engine::TextLabel>() : nullptr;
    if (label) {
        // The text goes in before the fit, which measures it to size the plate.
        label->SetText(content);
        FitAchievementBadge(*badge);
    } else {
        // The medal still tells that something was reached.
        engine::Log::Warning("AlertDisplay: the badge has no \"Label\" for \"" + Readable(content) + "\"");
    }
    Tween* tween = Tween::GetTween(badge);
    tween->ChangeLocalPosition(hidden, shown, 0.8f, true);
    // Slides back up from 2 s to 2.8 s, matching kBadgeTime; a shorter badge time would cut the
    // exit off.
    tween->ChangeLocalPosition(shown, hidden, 0.8f, true, 2);
    shownBadge = badge;
    StartCoroutine(FinishBadge(badge, kBadgeTime));
    return true;
}

void AlertDisplay::DisplayDay(int dayNumber) {
    if (dayNumber < 1) {
        engine::Log::Warning("AlertDisplay: no day " + std::to_string(dayNumber) + " to show");
        return;
    }
    // Day numbers count from 1, so the final battle is the one past kFinalDay: it has no number.
    const std::string text = dayNumber > kFinalDay ? "BEWARE..." : "DAY " + std::to_string(dayNumber);
    engine::Transform* anchor = FindAnchor("Anchor_MC", text);
    if (!anchor) return;
    const Label made = MakeLabel(*anchor, text, {-kDayOffset, 0, kZ});
    if (!made.root) return;
    // Not queued: the title ends itself, whatever becomes of the display.
    Tween* tween = Tween::GetTween(made.root);
    // In by 0.8 s, still in the centre until 1.2 s, out by 2.2 s, when InvokeDestroy removes the
    // title. MakeLabel already placed it at the left start, so it does not appear in the centre
    // first.
    tween->ChangeLocalPosition({-kDayOffset, 0, kZ}, {0, 0, kZ}, 0.8f, true);
    tween->ChangeLocalPosition({0, 0, kZ}, {kDayOffset, 0, kZ}, 1, true, 1.2f);
    tween->InvokeDestroy(kDayTime, true);
}

// ---- Ending ---------------------------------------------------------------------------------------

engine::Routine AlertDisplay::FinishAlert(engine::Handle<GameObject> label, float pulseEnd, float end) {
    float waited = 0;
    if (pulseEnd > 0) {
        co_await engine::WaitForSecondsRealtime(pulseEnd);
        waited = pulseEnd;
        if (GameObject* o = label.Get())
            if (Pulse* pulse = o->GetComponent<Pulse>()) engine::Destroy(pulse);
    }
    co_await engine::WaitForSecondsRealtime(end - waited);
    if (GameObject* o = label.Get()) engine::Destroy(o);
    // Must come before PlayNext, which stores the next label in shownAlert before it returns.
    // Resetting afterwards would drop that one, and OnDisable could no longer remove it.
    shownAlert.Reset();
    PlayNext();
}

engine::Routine AlertDisplay::FinishBadge(engine::Handle<GameObject> badge, float end) {
    co_await engine::WaitForSecondsRealtime(end);
    if (GameObject* o = badge.Get()) engine::Destroy(o);
    // Same order as in FinishAlert: the handle is cleared before the next badge fills it.
    shownBadge.Reset();
    PlayNextAchievement();
}

}  // namespace hamfall
