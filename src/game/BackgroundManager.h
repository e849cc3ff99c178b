#pragma once

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/Routine.h"

#include <array>
#include <map>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace hamfall {

/// The help panels that open a given day, in order; each name is also the panel's flag key.
struct HelpPanels {
    /// The day number in decimal ("0" for the first day).
    std::string id;
    std::vector<std::string> dailyHelp;
};

/// The in-game scene's owner of the current world: sets a day up under the wipe (world,
/// ambience, spawner, dragon) and opens it (help panels, practice offers, the shop, the reward
/// platform offer) before play starts.
class BackgroundManager : public engine::Component {
public:
    // ---- What happened, for whoever keeps count -----------------------------------------------

    /// A new day is being set up (raised first, before the world and the spawner are).
    static engine::Event<>& NewDay();
    /// Play of a day begins (not a practice), with the day's number counted from 1.
    static engine::Event<int>& DayStarted();
    /// The gun practice was accepted, at this real time since start-up.
    static engine::Event<float>& GunPracticeStarted();

    static engine::Handle<BackgroundManager> Instance;
    static BackgroundManager* GetInstance() { return Instance.Get(); }

    /// The help panels of given days (a setting).
    std::vector<HelpPanels> helpPanelsDaily;
    /// `helpPanelsDaily` by `id`, filled on creation.
    std::map<std::string, HelpPanels> myHelpPanels;
    engine::Handle<engine::GameObject> currentWorld;
    int currentBgIndex = -1;
    std::string currentAmbientId;
    /// The ambience per world number − 1.
    std::array<std::string, 10> ambientIds;
    /// The practice ready button, removed at each day set-up.
    engine::Handle<engine::GameObject> readyButton;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Sets the day `dayCount` up, then wipes the black mask away and opens the day.
    void SetBackground();
    /// Runs the day opening (DisplayHelp) as a routine.
    void ShowHelpScreen();
    /// The day opening: help panels, practice offers, the shop or the platform offer, then play.
    engine::Routine DisplayHelp();
    /// Starts play, of a practice or of the day.
    void StartGame(bool practice);
    /// Fades the running ambience out over one second.
    void RemoveAmbient();

    /// Ten worlds over forty days, four days each, until the day records supply their own.
    static int DefaultWorldForDay(int day);
    /// The ambience of world `number` (1 to 10); empty outside.
    static std::string AmbientForWorld(int number);

    static constexpr float kAmbientFade = 1;
    static constexpr float kWorldZ = 120;

    void ReportFields(engine::Fields& f) const override;

private:
    void SetUpDragon(int day);
    /// The dragon, kept once found: hidden, it can no longer be found by name.
    engine::Handle<engine::GameObject> dragonObject;
    /// The running day opening; a new set-up ends one that is still waiting.
    engine::RoutineHandle opening;
    /// Waits frame by frame while a panel is active.
    static bool PanelActive();
};

}  // namespace hamfall
