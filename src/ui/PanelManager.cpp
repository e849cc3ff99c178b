/*
 * Keeps a stack of panels and, beside it, one question and the pointing hand. ShowPanel() looks
 * the id up in the catalogue, pauses the game, hides the panel on top and instantiates the new one
 * under its anchor; RemovePanel() goes back one panel at a time and resumes the game once the
 * stack is empty. Depths come from StackZ(), so they follow the number of stacked panels. A
 * question lives from ShowConfirmPanel() through HideConfirmPanel() to ConfirmPanelHidden(), with
 * its state in the confirm fields and maskNeeded. GetInstance() finds the manager only after
 * Awake() has run.
 */
#include "ui/PanelManager.h"

#include "combat/CombatTags.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "game/GameManager.h"
#include "game/PrefKeys.h"
#include "ui/ConfirmPanel.h"
#include "ui/HandDirections.h"
#include "ui/HelpTemplates.h"
#include "ui/PanelsBase.h"
#include "ui/PointingHand.h"
#include "util/View.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace hamfall {

engine::Handle<PanelManager> PanelManager::Instance;

namespace {

constexpr const char* kPanelRoot = "Panels/";
constexpr const char* kConfirmAnchor = "Anchor_MC";

// Changes the depth in world space and keeps x and y, whatever parent the object has.
void SetWorldZ(engine::GameObject* object, float z) {
    engine::Vector3 p = object->GetTransform().Position();
    p.z = z;
    object->GetTransform().SetPosition(p);
}

}  // namespace

PanelManager::StackItem::StackItem(std::string id, engine::GameObject* object)
    : panelId(std::move(id)), panelObject(object) {}

PanelManager* PanelManager::Create() {
    if (PanelManager* live = GetInstance()) return live;
    return engine::GameObject::Create("PanelManager")->AddComponent<PanelManager>();
}

float PanelManager::ScreenSizeRatio() { return View::SizeRatio(); }

float PanelManager::SizeRatio() {
    // Until Start() has measured the screen, the instance's ratio is its initial 1.
    if (const PanelManager* pm = GetInstance()) return pm->panelSizeRatio;
    return ScreenSizeRatio();
}

std::vector<PanelManager::PanelEntry> PanelManager::DefaultCatalogue() {
    std::vector<PanelEntry> out;
    for (const char* id : {"PausePanel", "OptionsPanel", "CreditsPanel", "MainMenuHelpPanel", "ArrowShopPanel",
                           "AchievementsPanel", "NextDayPanel", "GameOverPanel", "practice_gun_ctrl", "StamoraPanel",
                           "StamoraRewardPanel", "StamoraErrorPanel", "StamoraDisconnectPanel"})
        out.push_back({id, kConfirmAnchor});
    for (const char* id : PrefKeys::helpPanels) out.push_back({id, kConfirmAnchor});
    return out;
}

void PanelManager::Awake() {
    // A duplicate leaves before it touches Instance, the catalogue or the hand. When it is
    // destroyed, OnDestroy() sees that Instance is another manager and does not reset it.
    if (PanelManager* live = GetInstance(); live && live != this) {
        engine::Log::Warning("A second PanelManager was made; the first one stays");
        engine::Destroy(this);
        return;
    }
    engine::DontDestroyOnLoad(&GetGameObject());
    Instance = this;
    // A catalogue or hand assigned before Awake() is kept; the defaults only fill what is empty.
    if (panels.empty()) panels = DefaultCatalogue();
    if (!theHand) theHand = engine::Resources::Load(kPointingHandPath);
}

void PanelManager::Start() {
    Manager = GameManager::GetInstance();
    lastPanelId.clear();
    confirmPanelActive = false;
    confirmStatus = -1;
    panelSizeRatio = ScreenSizeRatio();
    maskNeeded = false;
}

void PanelManager::OnDestroy() {
    if (Instance.Get() != this) return;
    Instance.Reset();
}

void PanelManager::ReportFields(engine::Fields& f) const {
    std::vector<std::string> ids;
    for (const StackItem& item : windowStack) ids.push_back(item.panelId);
    f("windowStack", ids)("panelSizeRatio", panelSizeRatio)("hadPrevPanel", hadPrevPanel)(
        "confirmStatus", confirmStatus)("confirmPanelActive", confirmPanelActive)("maskNeeded", maskNeeded);
}

// ---- The stack ----------------------------------------------------------------------------------

PanelsBase* PanelManager::ShowPanel(const std::string& panelID) {
    // This test keeps ids unique in the stack, so GetPanelFromTheStack() can return the first
    // match.
    if (IsInTheStackAlready(panelID)) return nullptr;
    // Checked before anything changes, so an unknown id leaves the game as it was.
    const PanelEntry* entry = GetPanel(panelID);
    if (!entry) {
        engine::Log::Warning("PanelManager: no panel \"" + panelID + "\" in the catalogue");
        return nullptr;
    }
    if (!engine::Resources::Load(kPanelRoot + panelID)) {
        engine::Log::Error("PanelManager: no template \"" + std::string(kPanelRoot) + panelID + "\"");
        return nullptr;
    }
    if (GameManager* gm = GameManager::GetInstance()) gm->PauseGame();
    // The depth of the panel below, which the new one must stand in front of.
    std::optional<float> belowZ;
    if (const StackItem* top = GetTopmostWindow())
        if (engine::GameObject* o = top->panelObject.Get())
            if (PanelsBase* p = o->GetComponent<PanelsBase>()) {
                p->HidePanel(false);
                belowZ = p->visibleDestPos.z;
            }

    engine::GameObject* object = CreateNewPanel(panelID);
    if (!object) return nullptr;
    // Pushed before the depth is worked out, because StackZ() counts the items and must include
    // the new one.
    windowStack.emplace_back(panelID, object);
    lastPanelId = panelID;
    PanelsBase* panel = object->GetComponent<PanelsBase>();
    // The first panel gets -260 - 20 = -280 and the second -300; right after a removal
    // hadPrevPanel adds one more step of 20. If that gives -300 while the panel below is at -300
    // too, the minimum with -320 puts the new one at -320.
    float z = StackZ(kPanelZ) - kZStep * static_cast<float>(hadPrevPanel);
    // The extra step after a removal can bring the panel below to the depth the next one would
    // take (a help panel closed, then the pause panel and its options); the new one always
    // stands a step in front, or the panel below would show through it.
    if (belowZ) z = std::min(z, *belowZ - kZStep);
    if (panel) panel->ShowPanel(z);
    // The extra step is used up, so it applies to one panel per removal.
    hadPrevPanel = 0;
    return panel;
}

engine::GameObject* PanelManager::CreateNewPanel(const std::string& panelID) {
    const PanelEntry* entry = GetPanel(panelID);
    engine::GameObject* anchor = entry ? engine::GameObject::Find(entry->targetAnchor) : nullptr;
    // Without an anchor the panel stays unparented at (1024, 768), half of 2048 × 1536.
    const engine::Vector3 at = anchor ? anchor->GetTransform().Position() : engine::Vector3{1024, 768, 0};
    if (!anchor) engine::Log::Warning("PanelManager: no anchor \"" + (entry ? entry->targetAnchor : "") + "\"");
    engine::GameObject* object = engine::Instantiate(engine::Resources::Load(kPanelRoot + panelID), at, {0, 0, 0});
    if (!object) return nullptr;
    if (anchor) object->GetTransform().SetParent(&anchor->GetTransform());
    SetWorldZ(object, StackZ(kPanelZ));
    // Starts at its hidden position, so the ShowPanel() call that follows has somewhere to slide
    // it in from.
    if (const PanelsBase* p = object->GetComponent<PanelsBase>())
        object->GetTransform().SetLocalPosition(p->hiddenDestPos);
    else
        engine::Log::Warning("PanelManager: panel \"" + panelID + "\" has no PanelsBase");
    return object;
}

void PanelManager::RemovePanel(std::function<void()> callbackFn, bool toTransition, bool canResume) {
    if (windowStack.empty()) return;
    // The object may be gone already; its stack item is still popped below, so the stack cannot
    // get stuck on it.
    if (engine::GameObject* o = windowStack.back().panelObject.Get()) {
        if (PanelsBase* p = o->GetComponent<PanelsBase>())
            p->HidePanel(true);
        else
            engine::Destroy(o);
    }
    hadPrevPanel = 1;
    // Popped before the game resumes and `callbackFn` runs, so a callback that shows a panel
    // starts from an empty stack. While panels remain, `callbackFn`, `toTransition` and
    // `canResume` have no effect.
    windowStack.pop_back();
    if (windowStack.empty()) {
        if (canResume) {
            if (GameManager* gm = GameManager::GetInstance()) {
                if (toTransition)
                    gm->ResumeGame(GameState::TRANSITION);
                else
                    gm->ResumeGame();
            }
        }
        if (callbackFn) callbackFn();
        return;
    }
    const StackItem& top = windowStack.back();
    // The count has gone down by one, so the uncovered panel takes the depth of its place: -280
    // when it is the only one left.
    if (engine::GameObject* o = top.panelObject.Get())
        if (PanelsBase* p = o->GetComponent<PanelsBase>()) p->ShowPanel(StackZ(kPanelZ));
}

void PanelManager::ShowTopWindow() {
    // On an empty stack the topmost id is empty and matches no item, so nothing happens;
    // HideTopWindow() relies on the same.
    if (engine::GameObject* o = GetPanelFromTheStack(GetTopmostWindowId()))
        if (PanelsBase* p = o->GetComponent<PanelsBase>()) p->ShowPanel();
}

void PanelManager::HideTopWindow() {
    if (engine::GameObject* o = GetPanelFromTheStack(GetTopmostWindowId()))
        if (PanelsBase* p = o->GetComponent<PanelsBase>()) p->HidePanel(false);
}

const PanelManager::StackItem* PanelManager::GetTopmostWindow() const {
    // Points into windowStack, so the result must not be kept across a push, a pop or Reset().
    return windowStack.empty() ? nullptr : &windowStack.back();
}

const PanelManager::PanelEntry* PanelManager::GetPanel(const std::string& id) const {
    if (id.empty()) return nullptr;
    for (const PanelEntry& e : panels)
        if (e.id == id) return &e;
    return nullptr;
}

// Unlike removing the last panel, this does not resume the game.
void PanelManager::Reset() { windowStack.clear(); }

bool PanelManager::IsInTheStackAlready(const std::string& id) const {
    for (const StackItem& item : windowStack)
        if (item.panelId == id) return true;
    return false;
}

std::string PanelManager::GetTopmostWindowId() const {
    return windowStack.empty() ? std::string() : windowStack.back().panelId;
}

engine::GameObject* PanelManager::GetPanelFromTheStack(const std::string& id) const {
    for (const StackItem& item : windowStack)
        if (item.panelId == id) return item.panelObject.Get();
    return nullptr;
}

void PanelManager::SetPanelZposInTheStack(const std::string& panelID, float zPos) {
    if (engine::GameObject* o = GetPanelFromTheStack(panelID)) {
        // The depth here is local, relative to the panel's parent, where SetWorldZ() sets the
        // world one.
        engine::Vector3 p = o->GetTransform().LocalPosition();
        p.z = zPos;
        o->GetTransform().SetLocalPosition(p);
    }
}

// ---- The question -------------------------------------------------------------------------------

void PanelManager::ShowConfirmPanel(const std::string& panelID, const std::string& message, float xPos) {
    if (confirmPanelActive) return;
    const engine::Template* t = engine::Resources::Load(kPanelRoot + panelID);
    if (!t) {
        // Answered "no" at once, so a caller waiting for the answer goes on.
        engine::Log::Error("PanelManager: no template \"" + std::string(kPanelRoot) + panelID + "\"");
        confirmStatus = 0;
        // ShowConfirmPanelWithMask() has set this before the call; left on, it would give the next
        // plain question a mask.
        maskNeeded = false;
        return;
    }
    // Back to unanswered, so a caller that polls cannot take the previous question's answer for
    // this one.
    confirmStatus = -1;
    confirmPanelActive = true;
    confirmAnswered = false;
    engine::GameObject* anchor = engine::GameObject::Find(kConfirmAnchor);
    const engine::Vector3 at = anchor ? anchor->GetTransform().Position() : engine::Vector3{1024, 768, 0};
    engine::GameObject* object = engine::Instantiate(t, at, {0, 0, 0});
    confirmPanel = object;
    ConfirmPanel* panel = object ? object->GetComponent<ConfirmPanel>() : nullptr;
    if (panel) {
        panel->SetHorizontalPos(xPos);
        if (!message.empty()) panel->SetLabel(message);
    }
    if (object) {
        if (anchor) object->GetTransform().SetParent(&anchor->GetTransform());
        SetWorldZ(object, StackZ(kConfirmZ));
        if (panel) object->GetTransform().SetLocalPosition(panel->hiddenDestPos);
    }
    // The stack's depth moves both: over one panel at -280 the mask goes to -325 and the question
    // to -340. The mask thus dims the panel but not the question.
    if (maskNeeded)
        if (GameManager* gm = GameManager::GetInstance()) gm->DisplaySecondaryMask(StackZ(kConfirmMaskZ));
    if (panel) panel->ShowPanel(StackZ(kConfirmZ));
}

void PanelManager::ShowConfirmPanelWithMask(const std::string& panelID) {
    // Tested here as well, before maskNeeded is set. Otherwise a refused request would mark the
    // question already up as masked, and its answer would hide a mask it never showed.
    if (confirmPanelActive) return;
    maskNeeded = true;
    ShowConfirmPanel(panelID);
}

void PanelManager::HideConfirmPanel(int status) {
    // confirmPanelActive stays true until ConfirmPanelHidden() runs, which keeps new questions out
    // during the slide; confirmAnswered is what turns a second press away in that time.
    if (!confirmPanelActive || confirmAnswered) return;
    confirmAnswered = true;
    // Callers can read the answer from here on, while the question is still sliding out.
    confirmStatus = status;
    // The slide may outlast the manager, so the callback reaches it through a handle.
    engine::Handle<PanelManager> self(this);
    auto hidden = [self] {
        if (PanelManager* pm = self.Get()) pm->ConfirmPanelHidden();
    };
    engine::GameObject* o = confirmPanel.Get();
    PanelsBase* p = o ? o->GetComponent<PanelsBase>() : nullptr;
    // With no panel to slide, `hidden` is called directly; without that, confirmPanelActive would
    // stay true and block every later question.
    if (p) {
        p->HidePanel(std::function<void()>(hidden));
    } else {
        if (o) engine::Destroy(o);
        hidden();
    }
    // The mask goes with the answer and does not wait for the slide. Clearing the flag lets the
    // next ShowConfirmPanel() ask without one.
    if (maskNeeded) {
        if (GameManager* gm = GameManager::GetInstance()) gm->HideSecondaryMask();
        maskNeeded = false;
    }
}

void PanelManager::ConfirmPanelHidden() {
    confirmPanel.Reset();
    confirmPanelActive = false;
    confirmAnswered = false;
}

// ---- The hand -----------------------------------------------------------------------------------

engine::GameObject* PanelManager::InitHand(const std::string& parentName, const std::string& direction,
                                           engine::Vector3 deltaPos, float delay) {
    if (!theHand) return nullptr;
    engine::GameObject* parent = parentName.empty() ? nullptr : engine::GameObject::Find(parentName);
    engine::GameObject* hand = engine::Instantiate(theHand, {0, 0, -10}, {0, 0, 0});
    if (!hand) return nullptr;
    // The tag is what the gun's first practice shot and the day's clean-up find hands by.
    hand->SetTag(tags::kMightyHand);
    // With a parent, `deltaPos` is an offset in the parent's local space, so the hand moves along
    // with it; without one it is a world position.
    if (parent) {
        hand->GetTransform().SetPosition(parent->GetTransform().Position());
        hand->GetTransform().SetParent(&parent->GetTransform());
        hand->GetTransform().SetLocalPosition(deltaPos);
    } else {
        hand->GetTransform().SetPosition(deltaPos);
    }
    if (PointingHand* pointer = hand->GetComponent<PointingHand>()) {
        if (const auto dir = ParseHandDirection(direction)) {
            pointer->SetupHand(*dir);
        } else {
            // Left as its template made it, so it still shows, pointing its default way.
            engine::Log::Warning("PanelManager: unknown hand direction \"" + direction + "\"; the hand keeps its own");
        }
        // Started after the direction is set, and also when the direction was unknown.
        pointer->StartTheAction(delay);
    }
    return hand;
}

}  // namespace hamfall
