#pragma once

#include "engine/Handle.h"
#include "engine/Routine.h"

#include <functional>
#include <memory>
#include <string>

namespace hamfall {

class BasicButton;
class GameManager;
class PanelManager;

/// What the command buttons have in common: their guards, the yes/no question, the
/// interstitial before leaving, the way back to the main menu and the restart of the day.
/// The routines run on the button that starts them, so they end with it.
class CommandPatterns {
public:
    /// A yes/no question asked before a command.
    struct Question {
        std::string text;
        /// Sideways place of the question (240 beside the pause panel, 0 over a summary).
        float xPos = 0;
        /// Slides the top panel out while the question is up, so that it stands alone.
        bool hideTopWindow = false;
    };

    /// The questions, as the player reads them.
    static constexpr const char* kMainMenuQuestion = "Main Menu?";
    static constexpr const char* kRestartQuestion = "Restart day?";
    /// The template of every question.
    static constexpr const char* kConfirmPanelId = "ConfirmPanel";
    /// How long an interstitial is given to open, in game seconds...
    static constexpr float kAdOpenWait = 1;
    /// ...and at most in real seconds, so an ad asked for but never opened (the game stays
    /// paused, game time stands still) cannot hold the command for ever.
    static constexpr float kAdOpenWaitRealCap = 2;

    // ---- Guards: each is true when the click must be ignored --------------------------------------

    /// A confirmation panel is up.
    static bool QuestionUp();
    /// The game state is PAUSED.
    static bool Paused();
    /// The game state is anything but MENU.
    static bool NotInMenu();
    /// The panel stack is not empty.
    static bool PanelUp();

    // ---- One command at a time ---------------------------------------------------------------------

    /// Claims the command for `button`: false (the click must be ignored) while another button's
    /// command is under way, so that two buttons tapped in one frame cannot both start. The claim
    /// lasts until `button` is gone (its panel or scene ended) or `Release` is called for it.
    static bool Claim(BasicButton& button);
    /// Ends the claim of `button` (a question answered no); another's claim stays.
    static void Release(const BasicButton* button);

    // ---- Panels --------------------------------------------------------------------------------------

    /// The panel manager, or nullptr with a log line naming `command`.
    static PanelManager* Panels(const char* command);
    /// Shows a stacked panel; skipped with a log line without a panel manager.
    static void ShowPanel(const std::string& panelID);
    /// Removes the top panel (the game resumes when it was the last).
    static void RemovePanel();

    // ---- The patterns ------------------------------------------------------------------------------

    /// The question: waits a frame, asks, and waits for the answer, which it writes to
    /// `*answer` (1 yes, 0 no). A "no" re-enables `button`, ends its claim, slides the top panel back in
    /// if it was slid out. Without a panel manager the answer is no.
    static engine::Routine Ask(engine::Handle<BasicButton> button, Question question, std::shared_ptr<int> answer);
    /// The interstitial before leaving: when the ad manager can show one, shows it, gives it a
    /// second to open (game time, capped in real time; with `realTimeWait` one real second)
    /// and waits while it is on screen. Without one it ends at once.
    static engine::Routine Interstitial(bool realTimeWait = false);
    /// Ask; on yes `onYes` (may be empty), the interstitial, then `command`.
    static engine::Routine ActionWithConfirm(engine::Handle<BasicButton> button, Question question,
                                             std::function<void()> onYes, std::function<void()> command);
    /// The head of every way back to the menu: the panel stack forgotten, `isFirstRun` 0 and,
    /// with `removeAmbient`, the world's ambience faded out. Returns the game manager for the
    /// command's own saving and the scene load, or nullptr (logged) when there is none.
    static GameManager* BeginBackToMenu(bool removeAmbient);
    /// Fades the ambience of the "BackgroundManager" scene object out.
    static void RemoveAmbient();
    /// Restarts the day: back to the restart point with `restartDay`, one more restart counted
    /// with `countRestart`, then the last panel slides out, the game resumes into TRANSITION
    /// and the day starts again.
    static void RestartTheDay(bool restartDay, bool countRestart);
    /// Runs the game manager's RestartDay(delayedStart) and leaves the restart count as it was
    /// or one up, as `countRestart` says.
    static void RestartDayCounted(GameManager& gm, bool delayedStart, bool countRestart);
};

}  // namespace hamfall
