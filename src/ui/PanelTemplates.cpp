#include "ui/PanelTemplates.h"

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SlicedSprite.h"
#include "engine/TextLabel.h"
#include "ui/ConfirmPanel.h"
#include "ui/GenericButton.h"
#include "ui/PausePanel.h"

#include <string>

namespace hamfall {

namespace {

constexpr engine::Color kInk{0.35f, 0.2f, 0.1f, 1};

engine::GameObject* Child(const std::string& name, engine::Vector3 local, engine::GameObject* parent) {
    engine::GameObject* o = engine::GameObject::Create(name);
    o->GetTransform().SetParent(&parent->GetTransform(), false);
    o->GetTransform().SetLocalPosition(local);
    return o;
}

engine::SlicedSprite* Frame(engine::GameObject* o, const char* sprite, engine::Vector2 size, float l, float r, float t,
                            float b) {
    auto* frame = o->AddComponent<engine::SlicedSprite>();
    frame->SetSprite("ui", sprite);
    frame->dimensions = size;
    frame->borderLeft = l;
    frame->borderRight = r;
    frame->borderTop = t;
    frame->borderBottom = b;
    return frame;
}

engine::TextLabel* Text(engine::GameObject* parent, const std::string& name, const std::string& text,
                        engine::Vector3 local, float size) {
    auto* label = Child(name, local, parent)->AddComponent<engine::TextLabel>();
    label->font = "display";
    label->size = size;
    label->SetColor(kInk);
    label->SetText(text);
    label->Commit();
    return label;
}

void Button(engine::GameObject* parent, const std::string& name, const std::string& image, engine::Vector3 local) {
    engine::GameObject* o = Child(name, local, parent);
    o->AddComponent<engine::Sprite>()->SetSprite("ui", image);
    auto* button = o->AddComponent<GenericButton>();
    button->imageNormal = image;
    button->imageSelected = image + "_pressed";
}

engine::GameObject* BuildConfirmPanel(const char* name, const char* question) {
    engine::GameObject* root = engine::GameObject::Create(name);
    Frame(Child("Frame", {0, 0, 0}, root), "panel_small", {900, 520}, 80, 80, 80, 80);
    Text(root, "Label", question, {0, 80, -1}, 72);
    // The buttons exist before the panel component, which looks them up when it is made.
    Button(root, "ConfirmYes", "button_yes", {-200, -130, -2});
    Button(root, "ConfirmNo", "button_no", {200, -130, -2});
    root->AddComponent<ConfirmPanel>();
    return root;
}

engine::GameObject* BuildPausePanel() {
    engine::GameObject* root = engine::GameObject::Create("PausePanel");
    Frame(Child("Frame", {0, 0, 0}, root), "panel", {1400, 900}, 100, 100, 100, 110);
    engine::GameObject* header = Child("Header", {0, 420, -1}, root);
    header->AddComponent<engine::Sprite>()->SetSprite("ui", "panel_header");
    Text(header, "Title", "PAUSED", {0, 0, -1}, 90);
    root->AddComponent<PausePanel>();
    return root;
}

}  // namespace

void RegisterPanelTemplates() {
    struct Question {
        const char* path;
        const char* name;
        const char* text;
    };
    for (const Question& q :
         {Question{kConfirmPanelPath, "ConfirmPanel", "Are you sure?"},
          Question{kConfirmPanelGunPath, "ConfirmPanelGun", "Practice with the gun first?"},
          Question{kConfirmPanelFluffyPath, "ConfirmPanelFluffy", "Practice with the dragon first?"}})
        if (!engine::Resources::Load(q.path))
            engine::Resources::Register(q.path, [q] { return BuildConfirmPanel(q.name, q.text); });
    if (!engine::Resources::Load(kPausePanelPath)) engine::Resources::Register(kPausePanelPath, BuildPausePanel);
}

}  // namespace hamfall
