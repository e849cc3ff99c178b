/*
 * Sets up the question panel and ties its two buttons to the panel manager. Awake fixes the shown
 * and hidden poses, finds the label and the buttons below this object and subscribes to their
 * clicks, which Answer passes on as 1 or 0. OnDestroy takes the subscriptions back.
 */
#include "ui/ConfirmPanel.h"

#include "engine/GameObject.h"
#include "engine/TextLabel.h"
#include "ui/GenericButton.h"
#include "ui/PanelManager.h"

namespace hamfall {

namespace {

// Searches depth first: a child's whole subtree is tried before its next sibling, and the first
// match wins. The root's own name is not tested.
engine::GameObject* FindChild(engine::Transform& root, const std::string& name) {
    for (int i = 0; i < root.ChildCount(); ++i) {
        engine::Transform* child = root.GetChild(i);
        if (child->GetGameObject().Name() == name) return &child->GetGameObject();
        if (engine::GameObject* deeper = FindChild(*child, name)) return deeper;
    }
    return nullptr;
}

GenericButton* ButtonNamed(engine::Transform& root, const std::string& name) {
    engine::GameObject* o = FindChild(root, name);
    return o ? o->GetComponent<GenericButton>() : nullptr;
}

void Answer(int status) {
    if (PanelManager* pm = PanelManager::GetInstance()) pm->HideConfirmPanel(status);
}

}  // namespace

void ConfirmPanel::Awake() {
    PanelsBase::Awake();
    const float r = PanelManager::SizeRatio();
    animSpeed = 0.5f;
    visibleDestPos = {0, 60, -270};
    hiddenDestPos = {0, -1100, -270};
    scaleToVisible = {r, r, 1};
    scaleToHidden = {0.1f, 0.1f, 0.1f};
    if (!label) label = GetGameObject().GetComponentInChildren<engine::TextLabel>(true);
    yesButton = ButtonNamed(GetTransform(), "ConfirmYes");
    noButton = ButtonNamed(GetTransform(), "ConfirmNo");
    if (GenericButton* yes = yesButton.Get()) yesToken = yes->onClick.Subscribe([] { Answer(1); });
    if (GenericButton* no = noButton.Get()) noToken = no->onClick.Subscribe([] { Answer(0); });
}

void ConfirmPanel::OnDestroy() {
    // A button destroyed before the panel gives a null handle here and is passed over.
    if (GenericButton* yes = yesButton.Get()) yes->onClick.Unsubscribe(yesToken);
    if (GenericButton* no = noButton.Get()) no->onClick.Unsubscribe(noToken);
}

void ConfirmPanel::SetLabel(const std::string& message) {
    if (engine::TextLabel* text = label.Get()) {
        text->SetText(message);
        text->Commit();
    }
}

void ConfirmPanel::SetHorizontalPos(float xPos) {
    // Both ends get the same x, so the panel still rises straight up.
    visibleDestPos.x = xPos;
    hiddenDestPos.x = xPos;
}

}  // namespace hamfall
