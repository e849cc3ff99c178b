/*
 * Builds the yes/no questions, the pause panel and the practice's ready button out of objects and
 * components, and registers each builder under its resource path. RegisterPanelTemplates() only
 * stores the builders; the objects come into being when a builder is run. The small helpers each
 * add one part, and the larger builders nest them: Child() makes the object, then Frame(), Text(),
 * Icon() or Button() puts the component on it. Texts on the pause panel and the ready button pass
 * through Caption(), which prefers the captions file to the built-in words; the questions use
 * their built-in text.
 */
#include "ui/PanelTemplates.h"

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/GamePaths.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SlicedSprite.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "ui/ButtonAchievements.h"
#include "ui/ButtonArrowShopPause.h"
#include "ui/ButtonBackToGame.h"
#include "ui/ButtonCredits.h"
#include "ui/ButtonHelpScreens.h"
#include "ui/ButtonMenu.h"
#include "ui/ButtonOptions.h"
#include "ui/ButtonPracticeDone.h"
#include "ui/ButtonRestart.h"
#include "ui/ConfirmNo.h"
#include "ui/ConfirmPanel.h"
#include "ui/ConfirmYes.h"
#include "ui/PanelTitle.h"
#include "ui/PausePanel.h"
#include "util/ContentFile.h"
#include "util/SceneBuilding.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace hamfall {

namespace {

using nlohmann::json;

// ---- Captions -------------------------------------------------------------------------------------

// The captions file as read from `path`, once per path (tests move the game's root).
const json& CaptionsAt(const std::string& path) {
    static std::map<std::string, json> read;
    // The static's initialiser registers the clearing function on the first call only. References
    // handed out earlier end when the cache is cleared, so callers should copy what they need, as
    // Caption() does.
    static const bool forgettable = (OnForgetContent([] { read.clear(); }), true);
    (void)forgettable;
    if (auto it = read.find(path); it != read.end()) return it->second;
    json doc = ReadContentJson(path);
    // A file that cannot be used is stored as an empty object. Every lookup then falls back to the
    // built-in caption, and the warning comes once for the path instead of once per caption.
    if (doc.is_discarded() || !doc.is_object()) {
        engine::Log::Warning("Cannot read the panel captions " + path + "; the built-in captions are used");
        doc = json::object();
    }
    // References to map elements survive later insertions, so reading another path does not
    // invalidate this one.
    return read.emplace(path, std::move(doc)).first->second;
}

// The designer's caption of `object` on `panel`, else `fallback`.
std::string Caption(const char* panel, const char* object, const char* fallback) {
    // The path is worked out on each call, so after the game's root moves the lookup uses another
    // cache entry.
    const json& all = CaptionsAt(engine::GamePaths::Content(kPanelCaptionsFile));
    const auto p = all.find(panel);
    // A missing panel or object is normal and falls back silently; only an entry of the wrong type
    // is worth a warning.
    if (p == all.end() || !p->is_object()) return fallback;
    const auto o = p->find(object);
    if (o == p->end()) return fallback;
    if (!o->is_string()) {
        engine::Log::Warning(std::string("Panel caption ") + panel + "/" + object +
                             " is not a text; the built-in one is used");
        return fallback;
    }
    return o->get<std::string>();
}

// ---- Parts ---------------------------------------------------------------------------------------------

engine::GameObject* Child(const std::string& name, engine::Vector3 local, engine::GameObject* parent) {
    engine::GameObject* o = engine::GameObject::Create(name);
    // Parented first, because the local position is relative to the parent.
    o->GetTransform().SetParent(&parent->GetTransform(), false);
    o->GetTransform().SetLocalPosition(local);
    return o;
}

// `l`, `r`, `t` and `b` are the left, right, top and bottom borders, which may differ: the pause
// panel has 110 at the bottom and 100 elsewhere.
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
    label->SetColor(kInkColor);
    label->SetText(text);
    label->Commit();
    return label;
}

// White display text with the ink outline, readable on any button colour.
engine::TextLabel* ButtonText(engine::GameObject* parent, const std::string& text, engine::Vector3 local, float size) {
    engine::TextLabel* label = Text(parent, "Caption", text, local, size);
    label->SetColor(engine::Color::White());
    // The outline grows with the text: size 60 gives 4.8, size 76 gives 6.08.
    label->outlineWidth = size * 0.08f;
    label->outlineColor = kInkColor;
    // Text() has already committed the label in ink, so the new colour and outline take a second
    // commit.
    label->Commit();
    return label;
}

void Icon(engine::GameObject* parent, const std::string& icon, engine::Vector3 local) {
    Child("Icon", local, parent)->AddComponent<engine::Sprite>()->SetSprite("ui", icon);
}

// A button object with its art; the sprite comes before the button, which reads it when made.
template <class B>
B* Button(engine::GameObject* parent, const std::string& name, const std::string& image, engine::Vector3 local) {
    engine::GameObject* o = Child(name, local, parent);
    o->AddComponent<engine::Sprite>()->SetSprite("ui", image);
    auto* button = o->AddComponent<B>();
    // The pressed image is found by name alone: "button_yes" goes with "button_yes_pressed", so
    // new art has to come in such pairs.
    button->imageNormal = image;
    button->imageSelected = image + "_pressed";
    return button;
}

// ---- Questions -------------------------------------------------------------------------------------------

engine::GameObject* BuildConfirmPanel(const char* name, const char* question) {
    engine::GameObject* root = engine::GameObject::Create(name);
    // Parts are layered by depth, more negative being nearer the viewer: the frame at 0, the label
    // at -1 and the buttons at -2.
    Frame(Child("Frame", {0, 0, 0}, root), "panel_small", {900, 520}, 80, 80, 80, 80);
    // Sized for the longest question ("Practice with the dragon first?") inside the frame.
    Text(root, "Label", question, {0, 80, -1}, 58);
    // The buttons exist before the panel component, which looks them up when it is made.
    Button<ConfirmYes>(root, "ConfirmYes", "button_yes", {-200, -130, -2});
    Button<ConfirmNo>(root, "ConfirmNo", "button_no", {200, -130, -2});
    root->AddComponent<ConfirmPanel>();
    return root;
}

// ---- The pause panel -------------------------------------------------------------------------------------

constexpr const char* kPause = "PausePanel";

// A wide button: its icon on the left, its caption beside it.
template <class B>
void WideButton(engine::GameObject* panel, const char* name, const char* colour, const char* icon, const char* caption,
                engine::Vector3 local) {
    B* button = Button<B>(panel, name, std::string("button_big_") + colour, local);
    engine::GameObject* o = &button->GetGameObject();
    Icon(o, icon, {-138, 4, -1});
    // The object's name is also its key in the captions file, so renaming a button loses its
    // custom caption.
    ButtonText(o, Caption(kPause, name, caption), {38, 8, -1}, 60);
}

// A round button with its icon, its caption under it.
struct RoundButton {
    const char* name;
    const char* icon;
    const char* caption;
    // Makes the button. The concrete button type is hidden in here, which lets one vector hold
    // buttons of different types.
    std::function<BasicButton*(engine::GameObject*, const char*, engine::Vector3)> make;
};

template <class B>
RoundButton Round(const char* name, const char* icon, const char* caption) {
    // The lambda captures nothing, since B is fixed by the template; the name and position arrive
    // when the row is laid out. B must derive from BasicButton.
    return {name, icon, caption, [](engine::GameObject* panel, const char* n, engine::Vector3 at) -> BasicButton* {
                return Button<B>(panel, n, "button_round", at);
            }};
}

engine::GameObject* BuildPausePanel() {
    engine::GameObject* root = engine::GameObject::Create(kPause);
    Frame(Child("Frame", {0, 0, 0}, root), "panel", {1400, 900}, 100, 100, 100, 110);
    engine::GameObject* header = Child("Header", {0, 420, -1}, root);
    header->AddComponent<engine::Sprite>()->SetSprite("ui", "panel_header");
    PanelTitle::Create(header, Caption(kPause, "Title", "PAUSED"), {0, 6, -1}, PanelTitle::kRibbonRoom);

    // Playing on first, then the two ways out of the day.
    WideButton<ButtonBackToGame>(root, "ButtonBackToGame", "green", "icon_resume", "RESUME", {0, 215, -2});
    WideButton<ButtonRestart>(root, "ButtonRestart", "blue", "icon_restart", "RESTART", {-235, 25, -2});
    WideButton<ButtonMenu>(root, "ButtonMenu", "pink", "icon_home", "MENU", {235, 25, -2});

    // The round row is centred on however many buttons it holds.
    const std::vector<RoundButton> row = {
        Round<ButtonOptions>("ButtonOptions", "icon_options", "OPTIONS"),
        Round<ButtonHelpScreens>("ButtonHelpScreens", "icon_help", "HELP"),
        Round<ButtonCredits>("ButtonCredits", "icon_credits", "CREDITS"),
        Round<ButtonArrowShopPause>("ButtonArrowShopPause", "icon_shop", "SHOP"),
        Round<ButtonAchievements>("ButtonAchievements", "icon_achievements", "AWARDS"),
    };
    constexpr float kSpacing = 240, kRowY = -190;
    for (std::size_t i = 0; i < row.size(); ++i) {
        // Offsets run evenly around the middle: with five buttons (i - 2) * 240 gives -480, -240,
        // 0, 240 and 480. An even count leaves the centre free, so four would start at -360.
        const float x = (static_cast<float>(i) - static_cast<float>(row.size() - 1) / 2) * kSpacing;
        BasicButton* button = row[i].make(root, row[i].name, {x, kRowY, -2});
        engine::GameObject* o = &button->GetGameObject();
        Icon(o, row[i].icon, {0, 6, -1});
        // A child of the button, so -124 is measured from the button's centre and the caption
        // moves with it.
        engine::TextLabel* caption = Text(o, "Caption", Caption(kPause, row[i].name, row[i].caption), {0, -124, 0}, 52);
        // A caption longer than its slot is made smaller rather than run into its neighbours.
        constexpr float kCaptionWidth = kSpacing - 20;
        if (const float w = caption->MeasuredSize().x; w > kCaptionWidth) caption->size *= kCaptionWidth / w;
    }
    // Added last, once all the buttons it belongs with exist.
    root->AddComponent<PausePanel>();
    return root;
}

// ---- The practice's ready button ---------------------------------------------------------------------------

engine::GameObject* BuildPracticeDoneButton() {
    constexpr const char* kName = "PracticeDoneButton";
    engine::GameObject* root = engine::GameObject::Create(kName);
    // The button sits at the centre of a bare root, so placing the root places the button.
    auto* ready = Button<ButtonPracticeDone>(root, "ReadyButton", "button_big_green", {0, 0, 0});
    ButtonText(&ready->GetGameObject(), Caption(kName, "ReadyButton", "READY"), {0, 8, -1}, 76);
    return root;
}

}  // namespace

void RegisterPanelTemplates(bool replaceExisting) {
    const auto put = [replaceExisting](const char* path, engine::Template::Builder builder) {
        // Without `replaceExisting`, a template already found under the path wins and the built-in
        // one is dropped. With it, the path is registered without looking.
        if (replaceExisting || !engine::Resources::Load(path)) engine::Resources::Register(path, std::move(builder));
    };
    struct Question {
        const char* path;
        const char* name;
        const char* text;
    };
    for (const Question& q :
         {Question{kConfirmPanelPath, "ConfirmPanel", "Are you sure?"},
          Question{kConfirmPanelGunPath, "ConfirmPanelGun", "Practice with the gun first?"},
          Question{kConfirmPanelFluffyPath, "ConfirmPanelFluffy", "Practice with the dragon first?"}})
        put(q.path, [q] { return BuildConfirmPanel(q.name, q.text); });
    // Passed as functions, not called: each use of the template builds its own objects.
    put(kPausePanelPath, BuildPausePanel);
    put(kPracticeDoneButtonPath, BuildPracticeDoneButton);
}

}  // namespace hamfall
