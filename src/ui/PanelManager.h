#pragma once

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Vector3.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace hamfall {

class GameManager;
class PanelsBase;

/// The panel stack. Showing a panel pauses the game behind the dimming mask, slides the panel
/// on top out (kept) and the new one in, nearer the viewer; removing the top panel destroys it
/// and brings the previous one back, and the game resumes when the last one goes. Beside the
/// stack it runs at most one yes/no question at a time, whose answer callers poll, and places
/// the pointing hand. One instance, kept across scene loads.
class PanelManager : public engine::Component {
public:
    /// A stackable panel: its id (also the template's name under "Panels/") and the name of
    /// the scene object it is placed under.
    struct PanelEntry {
        std::string id;
        std::string targetAnchor;
    };

    /// A panel in the stack.
    struct StackItem {
        StackItem(std::string id, engine::GameObject* object);
        std::string panelId;
        engine::Handle<engine::GameObject> panelObject;
    };

    /// Depths: stacked panels from here nearer by kZStep per panel; questions and their mask
    /// in front of the stack.
    static constexpr float kPanelZ = -260;
    static constexpr float kConfirmZ = -320;
    static constexpr float kConfirmMaskZ = -305;
    static constexpr float kZStep = 20;

    std::vector<PanelEntry> panels;
    float panelSizeRatio = 1;
    const engine::Template* theHand = nullptr;
    std::vector<StackItem> windowStack;
    engine::Handle<GameManager> Manager;
    std::string lastPanelId;
    int hadPrevPanel = 0;
    int confirmStatus = -1;
    bool confirmPanelActive = false;
    engine::Handle<engine::GameObject> confirmPanel;
    bool maskNeeded = false;

    /// The scene object "PanelManager" with the manager, kept across scene loads. Returns the
    /// live instance when there is one.
    static PanelManager* Create();
    /// The instance, or nullptr before it is made.
    static PanelManager* GetInstance() { return Instance.Get(); }
    /// The instance's `panelSizeRatio`; without one, the ratio of the screen as it is.
    static float SizeRatio();
    /// Screen height ÷ (screen width ÷ 2048 × 1536).
    static float ScreenSizeRatio();
    /// The ids of the stackable panels the game shows, all placed under "Anchor_MC".
    static std::vector<PanelEntry> DefaultCatalogue();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool IsCentralSingleton() const override { return true; }
    void ReportFields(engine::Fields& f) const override;

    /// Shows a catalogue panel on top of the stack and returns it; nullptr when a panel of that
    /// id is already stacked, or when the id or its template is unknown (nothing changes then).
    PanelsBase* ShowPanel(const std::string& panelID);
    /// Removes the top panel. When it was the last: resumes the game (into TRANSITION with
    /// `toTransition`) unless `canResume` is false, then calls `callbackFn` at once.
    void RemovePanel(std::function<void()> callbackFn = nullptr, bool toTransition = false, bool canResume = true);
    /// Slides the top panel in again.
    void ShowTopWindow();
    /// Slides the top panel out, keeping it.
    void HideTopWindow();
    /// Whether the stack holds a panel.
    bool HasActivePanels() const { return !windowStack.empty(); }
    /// The top of the stack, or nullptr.
    const StackItem* GetTopmostWindow() const;
    /// The catalogue entry of `id`, or nullptr (also for an empty id).
    const PanelEntry* GetPanel(const std::string& id) const;
    /// Forgets every stacked panel without hiding or destroying it (the next scene ends them).
    void Reset();

    /// Asks the question of the template "Panels/" + `panelID`; an empty `message` keeps the
    /// template's text; `xPos` moves it sideways. Nothing while a question is up.
    void ShowConfirmPanel(const std::string& panelID, const std::string& message = "", float xPos = 0);
    /// Asks with a dimming mask behind the question.
    void ShowConfirmPanelWithMask(const std::string& panelID);
    /// Records the answer and hides the question; later answers to the same question are ignored.
    void HideConfirmPanel(int status);
    /// Writes the answer.
    void SetConfirmStatus(int status) { confirmStatus = status; }
    /// The answer: -1 none yet, 0 no, 1 yes.
    int GetConfirmStatus() const { return confirmStatus; }
    /// Whether a question is up.
    bool IsConfirmPanelActive() const { return confirmPanelActive; }

    /// Places the pointing hand at the object `parentName` (or at `deltaPos` in the world when
    /// the name is empty or unknown) and returns it; nullptr without a hand template. The
    /// caller destroys it when the guided action is done.
    engine::GameObject* InitHand(const std::string& parentName, const std::string& direction, engine::Vector3 deltaPos,
                                 float delay);

private:
    static engine::Handle<PanelManager> Instance;

    engine::GameObject* CreateNewPanel(const std::string& panelID);
    bool WeHaveThisPanel(const std::string& id) const { return GetPanel(id) != nullptr; }
    bool IsInTheStackAlready(const std::string& id) const;
    std::string GetTopmostWindowId() const;
    engine::GameObject* GetPanelFromTheStack(const std::string& id) const;
    void SetPanelZposInTheStack(const std::string& panelID, float zPos);
    void ConfirmPanelHidden();
    float StackZ(float base) const { return base - kZStep * static_cast<float>(windowStack.size()); }

    // A question being hidden takes no second answer.
    bool confirmAnswered = false;
};

}  // namespace hamfall
